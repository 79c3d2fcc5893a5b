#include "RVPreviewGLLayer.h"

#include "RVGLTexture.h"
#include "RVPreviewBufferMerge.h"
#include "RVPreviewShaders.h"
#include "../../Layers/RVLayerPaintContext.h"

#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVScheduler.h"

#include <QOpenGLExtraFunctions>
#include <QPainter>

namespace {
QOpenGLExtraFunctions* glf()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? context->extraFunctions() : nullptr;
}

GLuint makeShader(GLenum type, const char* source)
{
    QOpenGLExtraFunctions* f = glf();
    GLuint shader = f->glCreateShader(type);
    f->glShaderSource(shader, 1, &source, nullptr);
    f->glCompileShader(shader);
    GLint logLength = 0;
    f->glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    if (logLength > 0) {
        QByteArray log(logLength, '\0');
        f->glGetShaderInfoLog(shader, logLength, nullptr, log.data());
        RV_LOG_ERROR(QStringLiteral("Shader compilation failed with error:\n%1").arg(QString::fromUtf8(log)));
    }
    GLint status = 0;
    f->glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (!status) {
        f->glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The unpack alignment under which rows of `rowBytes` bytes lie `stride` bytes apart; 0 for none.
GLint unpackAlignment(int rowBytes, int stride)
{
    for (int alignment : {1, 2, 4, 8})
        if ((rowBytes + alignment - 1) / alignment * alignment == stride)
            return alignment;
    return 0;
}

GLuint makeProgram(const char* fragmentSource, GLint* imageLocation)
{
    QOpenGLExtraFunctions* f = glf();
    const GLuint vertex = makeShader(GL_VERTEX_SHADER, kRVPreviewVertexShader);
    const GLuint fragment = makeShader(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint program = f->glCreateProgram();
    f->glAttachShader(program, vertex);
    f->glAttachShader(program, fragment);
    // Desktop GL only; the output is the one fragment output either way.
    using BindFragData = void (*)(GLuint, GLuint, const char*);
    if (auto bind = reinterpret_cast<BindFragData>(QOpenGLContext::currentContext()->getProcAddress("glBindFragDataLocation")))
        bind(program, 0, "color");
    f->glLinkProgram(program);
    *imageLocation = f->glGetUniformLocation(program, "image");
    GLint logLength = 0;
    f->glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
    if (logLength > 0) {
        QByteArray log(logLength, '\0');
        f->glGetProgramInfoLog(program, logLength, nullptr, log.data());
        RV_LOG_ERROR(QStringLiteral("Shader program linking failed with error:\n%1").arg(QString::fromUtf8(log)));
    }
    f->glDetachShader(program, vertex);
    f->glDetachShader(program, fragment);
    f->glDeleteShader(vertex);
    f->glDeleteShader(fragment);
    RVAssertOnGLError();
    return program;
}
} // namespace

RVPreviewGLLayer::RVPreviewGLLayer() = default;

RVPreviewGLLayer::~RVPreviewGLLayer()
{
    *m_alive = false;
    // A host that goes has released the tree already; a layer dropped from a living host gives its
    // names back through the host's own context (never a surface that may be gone).
    if (!m_context)
        return;
    if (QOpenGLContext::currentContext() == m_context) {
        releaseContext();
    } else if (m_glHost && m_glHost->context() == m_context) {
        m_glHost->makeCurrent();
        releaseContext();
        m_glHost->doneCurrent();
    }
}

void RVPreviewGLLayer::releaseGraphicsResources()
{
    if (m_context && QOpenGLContext::currentContext() == m_context)
        releaseContext();
    // Names of a context that is not current go with it; none is deleted in another context.
    if (m_texture)
        m_texture->forget();
    m_texture.reset();
    m_shaderProgram = m_shaderMaskProgram = 0;
    m_renderedSize = QSizeF();
    m_context = nullptr;
    m_glHost = nullptr;
}

void RVPreviewGLLayer::updateWithImage(const RVImagePtr& image, const QRectF& rect)
{
    if (rect.isNull()) {
        // The picture's own bytes go to the texture at the next frame: nothing is copied here.
        m_image = image;
        m_pixels.clear();
        m_width = image ? image->imageWidth() : 0;
        m_height = image ? image->imageHeight() : 0;
        m_isMask = image && image->isMask();
        m_invalidateTexture = true;
        setNeedsDisplay();
        return;
    }
    if (!m_image || !image)
        return;
    // The first partial render gives the layer a float copy of the picture to merge into.
    if (m_pixels.empty())
        m_pixels = m_image->floatImageData();
    if (m_pixels.empty())
        return;
    const std::vector<float> update = image->floatImageData();
    const int channels = image->isMask() ? 1 : 3;
    const int64_t srcW = image->imageWidth();
    const int64_t srcH = image->imageHeight();
    // A buffer that does not match its claimed size is not read.
    if (update.empty() || static_cast<int64_t>(update.size()) < srcW * srcH * channels
        || static_cast<int64_t>(m_pixels.size()) < m_width * m_height * channels)
        return;
    const RVPreviewMergeResult merged = RVMergePreviewUpdate(
        RVFloatPixels{m_pixels.data(), m_width, m_height}, RVConstFloatPixels{update.data(), srcW, srcH},
        channels, rect);
    if (merged.rows == 0)
        return;
    m_pixelsChanged = true;
    // Redraw on the main thread, unless a new whole image has come meanwhile.
    std::weak_ptr<bool> alive = m_alive;
    const RVImagePtr updated = m_image;
    RVScheduler::main().performOnMain([this, alive, updated, rect] {
        if (alive.expired() || m_image != updated)
            return;
        setNeedsDisplayInRect(rect);
    });
}

void RVPreviewGLLayer::updateMagnificationFilter()
{
    if (m_previewDelegate)
        setNearestMagnification(m_previewDelegate->previewLayerShoulApplyMagnificationFilterNearest(this));
}

QImage RVPreviewGLLayer::uploadableBytes() const
{
    if (!m_image)
        return QImage();
    // The engine's pictures are 8-bit RGB or grey already; another kind is converted once.
    const QImage bits = m_image->CGImage();
    const QImage::Format wanted = m_isMask ? QImage::Format_Grayscale8 : QImage::Format_RGB888;
    return bits.format() == wanted ? bits : bits.convertToFormat(wanted);
}

bool RVPreviewGLLayer::prepareContext(QOpenGLContext* context, QOpenGLWidget* host)
{
    if (m_context == context)
        return m_shaderProgram != 0;
    // The host releases the tree before its context changes, so no names of an old context are left.
    m_context = context;
    m_glHost = host;
    m_shaderProgram = makeProgram(kRVPreviewImageFragmentShader, &m_textureID);
    m_shaderMaskProgram = makeProgram(kRVPreviewMaskFragmentShader, &m_textureMaskID);
    RVAssertOnGLError();
    return m_shaderProgram != 0;
}

void RVPreviewGLLayer::releaseContext()
{
    QOpenGLExtraFunctions* f = glf();
    m_texture.reset();
    m_renderedSize = QSizeF();
    if (f) {
        if (m_shaderMaskProgram)
            f->glDeleteProgram(m_shaderMaskProgram);
        if (m_shaderProgram)
            f->glDeleteProgram(m_shaderProgram);
    }
    m_shaderProgram = m_shaderMaskProgram = 0;
}

void RVPreviewGLLayer::paint(RVLayerPaintContext& context)
{
    if (!context.glContext || !context.painter) {
        // A host without OpenGL shows nothing of this layer; the view picks the CPU layer there.
        return;
    }
    context.painter->beginNativePainting();
    drawInContext(context);
    context.painter->endNativePainting();
}

void RVPreviewGLLayer::drawInContext(RVLayerPaintContext& context)
{
    if (m_invalidateTexture) {
        m_texture.reset();
        m_invalidateTexture = false;
    }
    if (QOpenGLContext::currentContext() != context.glContext || (m_pixels.empty() && !m_image))
        return;
    if (!prepareContext(context.glContext, context.glHost))
        return;
    QOpenGLExtraFunctions* f = glf();
    const GLenum format = m_isMask ? GL_RED : GL_RGB;
    const QSizeF size(m_width, m_height);
    // Without merged partial renders the texture takes the picture's bytes as they are.
    QImage bytes;
    const auto upload = [&](bool define) {
        if (m_pixels.empty() && bytes.isNull())
            bytes = uploadableBytes();
        const bool fromBytes = m_pixels.empty();
        if (fromBytes && (bytes.isNull() || bytes.width() != m_width || bytes.height() != m_height))
            return;
        const GLenum type = fromBytes ? GL_UNSIGNED_BYTE : GL_FLOAT;
        const void* data = fromBytes ? static_cast<const void*>(bytes.constBits()) : static_cast<const void*>(m_pixels.data());
        if (fromBytes) {
            // Rows as the picture lays them: tight (the engine's) or padded to a word (Qt's).
            const GLint alignment = unpackAlignment(int(m_width) * (m_isMask ? 1 : 3), int(bytes.bytesPerLine()));
            if (alignment == 0) {
                RV_LOG_ERROR(QStringLiteral("the preview's rows of %1 bytes fit no texture layout").arg(bytes.bytesPerLine()));
                return;
            }
            f->glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        }
        if (define)
            f->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(m_width), GLsizei(m_height), 0, format, type, data);
        else
            f->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(m_width), GLsizei(m_height), format, type, data);
        if (fromBytes)
            f->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    };

    if (m_texture && m_renderedSize == size && m_texture->bind()) {
        // A frame that only moves the layer reuses the texture as it is.
        if (m_pixelsChanged.exchange(false)) {
            upload(false);
            ++m_textureReplacements;
        }
    } else {
        m_pixelsChanged = false;
        m_texture = std::make_unique<RVGLTexture>(GL_TEXTURE_2D);
        RVOpenGLError error;
        if (!m_texture->generate(&error) || !m_texture->bind(&error)) {
            RV_LOG_ERROR(QStringLiteral("%1 (%2)").arg(error.localizedDescription).arg(error.code));
            m_texture.reset();
            return;
        }
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        upload(true);
        ++m_textureDefinitions;
    }
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearestMagnification() ? GL_NEAREST : GL_LINEAR);
    RVAssertOnGLError();
    m_renderedSize = size;

    // The quad is the layer's bounds on screen, in normalised device coordinates; texture row 0
    // (the first row of the buffer) shows at the layer's top.
    const QRectF b = bounds();
    const QPointF corners[4] = {{b.left(), b.top()}, {b.left(), b.bottom()}, {b.right(), b.bottom()}, {b.right(), b.top()}};
    GLfloat positions[8];
    for (int i = 0; i < 4; ++i) {
        const QPointF d = context.layerToDevice.map(corners[i]);
        positions[2 * i] = GLfloat(2.0 * d.x() / context.deviceSize.width() - 1.0);
        positions[2 * i + 1] = GLfloat(1.0 - 2.0 * d.y() / context.deviceSize.height());
    }
    static const GLfloat texCoords[8] = {0, 1, 0, 0, 1, 0, 1, 1};

    f->glViewport(0, 0, GLsizei(context.deviceSize.width() * context.devicePixelRatio),
                  GLsizei(context.deviceSize.height() * context.devicePixelRatio));
    GLuint vao = 0;
    GLuint vbo[2] = {0, 0};
    f->glGenVertexArrays(1, &vao);
    f->glBindVertexArray(vao);
    f->glGenBuffers(2, vbo);
    f->glBindBuffer(GL_ARRAY_BUFFER, vbo[0]);
    f->glBufferData(GL_ARRAY_BUFFER, sizeof(positions), positions, GL_STATIC_DRAW);
    f->glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    f->glBindBuffer(GL_ARRAY_BUFFER, vbo[1]);
    f->glBufferData(GL_ARRAY_BUFFER, sizeof(texCoords), texCoords, GL_STATIC_DRAW);
    f->glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    f->glEnableVertexAttribArray(0);
    f->glEnableVertexAttribArray(1);

    f->glUseProgram(m_isMask ? m_shaderMaskProgram : m_shaderProgram);
    f->glActiveTexture(GL_TEXTURE0);
    f->glUniform1i(m_isMask ? m_textureMaskID : m_textureID, 0);
    if (m_isMask) {
        f->glEnable(GL_BLEND);
        f->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        f->glDisable(GL_BLEND);
    }
    f->glDrawArrays(GL_TRIANGLE_FAN, 0, 4);

    f->glBindTexture(GL_TEXTURE_2D, 0);
    f->glUseProgram(0);
    f->glDisableVertexAttribArray(0);
    f->glDisableVertexAttribArray(1);
    f->glBindBuffer(GL_ARRAY_BUFFER, 0);
    f->glBindVertexArray(0);
    f->glDeleteBuffers(2, vbo);
    f->glDeleteVertexArrays(1, &vao);
    RVAssertOnGLError();
}
