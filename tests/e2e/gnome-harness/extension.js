/* The end-to-end tests' window into a private headless GNOME Shell: org.zoddle.Harness.Eval
 * runs a JavaScript expression inside the shell, where `Main` is the shell's ui/main module, and
 * answers its value (awaited when it is a promise) as JSON. Only the tests' own shell loads it,
 * through their session mode. This is the ES module form of GNOME 45 and later;
 * extension-legacy.js is the same harness for GNOME 43 and 44. */
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';

import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';

const INTERFACE = `
<node>
  <interface name="org.zoddle.Harness">
    <method name="Eval">
      <arg type="s" direction="in" name="expression"/>
      <arg type="s" direction="out" name="json"/>
    </method>
  </interface>
</node>`;

class Harness {
    EvalAsync([expression], invocation) {
        // An async function, so that the expression may await and its failure is a rejection.
        // eslint-disable-next-line no-new-func
        const evaluate = new Function('Main', `return (async () => (${expression}))();`);
        evaluate(Main).then(
            value => invocation.return_value(
                new GLib.Variant('(s)', [JSON.stringify(value ?? null)])),
            error => invocation.return_dbus_error('org.zoddle.Harness.Error',
                `${error}\n${error.stack ?? ''}`));
    }
}

export default class HarnessExtension extends Extension {
    enable() {
        this._object = Gio.DBusExportedObject.wrapJSObject(INTERFACE, new Harness());
        this._object.export(Gio.DBus.session, '/org/zoddle/Harness');
        this._name = Gio.bus_own_name(Gio.BusType.SESSION, 'org.zoddle.Harness',
            Gio.BusNameOwnerFlags.NONE, null, null, null);
    }

    disable() {
        Gio.bus_unown_name(this._name);
        this._object.unexport();
    }
}
