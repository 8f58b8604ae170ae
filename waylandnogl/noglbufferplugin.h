#pragma once

#include <QtWaylandClient/private/qwaylandclientbufferintegrationplugin_p.h>

namespace waylandnogl {

// Makes NoGlBufferIntegration for Qt's Wayland client, under the key in noglbufferplugin.json.
class NoGlBufferPlugin : public QtWaylandClient::QWaylandClientBufferIntegrationPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(
        IID QWaylandClientBufferIntegrationFactoryInterface_iid FILE "noglbufferplugin.json")

public:
    QtWaylandClient::QWaylandClientBufferIntegration* create(
        const QString& key, const QStringList& parameters) override;
};

} // namespace waylandnogl
