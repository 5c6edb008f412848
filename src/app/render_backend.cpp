/*
 * Chooses Qt Quick's graphics API once at startup. It returns early when the environment already
 * names a backend, or when the platform is neither xcb nor Wayland. Otherwise it probes OpenGL
 * with a throwaway context on an offscreen surface and keeps the renderer's name for
 * probedRenderer(). It switches to software when no context can be made or the name is a software
 * rasteriser.
 */
#include "app/render_backend.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace startup {

namespace {
QByteArray g_renderer;

bool isSoftwareRasteriser(const QByteArray &renderer)
{
    // Lower-cased first, so a name like "LLVMPIPE (LLVM ...)" also matches.
    const QByteArray r = renderer.toLower();
    return r.contains("llvmpipe") || r.contains("softpipe") || r.contains("swiftshader")
        || r.contains("software rasterizer");
}
} // namespace

void chooseRenderBackend()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return;
    // Only where Qt Quick draws with OpenGL by default; the offscreen platform already draws in software.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        return;
    QOpenGLContext context;
    // No OpenGL context at all, so software is the only renderer left that can draw.
    if (!context.create()) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return;
    }
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    // When the context cannot be made current, the default API stays and the stored name stays
    // empty.
    if (!context.makeCurrent(&surface))
        return;
    // GL_RENDERER
    g_renderer = QByteArray(reinterpret_cast<const char *>(context.functions()->glGetString(0x1F01)));
    context.doneCurrent();
    if (isSoftwareRasteriser(g_renderer))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

const char *probedRenderer()
{
    return g_renderer.constData();
}

} // namespace startup
