/* The harness of extension.js in the form GNOME 43 and 44 load: a script with init(), from
 * before extensions became ES modules. */
/* exported init */
const { Gio, GLib } = imports.gi;
const Main = imports.ui.main;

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

class Extension {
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

function init() {
    return new Extension();
}
