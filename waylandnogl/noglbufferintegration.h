#pragma once

#include <QtWaylandClient/private/qwaylandclientbufferintegration_p.h>

namespace waylandnogl {

// A client-buffer integration for windows that draw with the CPU alone. Qt 6.4's Wayland client
// asks the integration whether it may draw window decorations, and its EGL integration answers
// only once it has brought up EGL: the GL driver and LLVM, for a game that never draws with GL.
// This one sets up nothing, allows decorations, and has no GL to offer: a GL window or context
// asked of it is refused, so nothing in the game may ask for one.
class NoGlBufferIntegration : public QtWaylandClient::QWaylandClientBufferIntegration
{
public:
    void initialize(QtWaylandClient::QWaylandDisplay* display) override;
    bool isValid() const override;
    bool supportsThreadedOpenGL() const override;
    bool supportsWindowDecoration() const override;
    QtWaylandClient::QWaylandWindow* createEglWindow(QWindow* window) override;
    QPlatformOpenGLContext* createPlatformOpenGLContext(
        const QSurfaceFormat& format, QPlatformOpenGLContext* share) const override;
};

} // namespace waylandnogl
