/*
 * Hands Qt's Wayland client a new NoGlBufferIntegration on each create call, whatever key or
 * parameters it passes.
 */
#include "waylandnogl/noglbufferplugin.h"

#include "waylandnogl/noglbufferintegration.h"

namespace waylandnogl {

QtWaylandClient::QWaylandClientBufferIntegration* NoGlBufferPlugin::create(
    const QString&, const QStringList&)
{
    return new NoGlBufferIntegration;
}

} // namespace waylandnogl
