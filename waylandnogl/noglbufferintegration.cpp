/*
 * Answers Qt's Wayland client without setting anything up: always valid, decorations allowed, no
 * threaded GL, and nullptr for every GL window or context asked of it.
 */
#include "waylandnogl/noglbufferintegration.h"

namespace waylandnogl {

void NoGlBufferIntegration::initialize(QtWaylandClient::QWaylandDisplay*) { }

bool NoGlBufferIntegration::isValid() const
{
    return true;
}

bool NoGlBufferIntegration::supportsThreadedOpenGL() const
{
    return false;
}

bool NoGlBufferIntegration::supportsWindowDecoration() const
{
    return true;
}

QtWaylandClient::QWaylandWindow* NoGlBufferIntegration::createEglWindow(QWindow*)
{
    return nullptr;
}

QPlatformOpenGLContext* NoGlBufferIntegration::createPlatformOpenGLContext(
    const QSurfaceFormat&, QPlatformOpenGLContext*) const
{
    return nullptr;
}

} // namespace waylandnogl
