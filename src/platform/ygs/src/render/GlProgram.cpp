/*
 * Turns shader sources into a linked program and sets its uniforms by name. A build compiles the
 * stages that have a body, links them and keeps the program only when every step worked; otherwise
 * the object is left without a program. The setters go through a cache of uniform locations, which
 * lives exactly as long as the program it was asked from. They write to whichever program is in
 * use, so this one has to be made current first.
 */
#include "render/GlProgram.h"

#include <vector>

namespace Mavix::Graphics {

namespace {

// The driver's message for a shader or a program, trimmed; empty when there is none.
QString InfoLog(QOpenGLFunctions_3_3_Core& gl, GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram)
        gl.glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        gl.glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length counts the terminating zero, so 1 is an empty log as well.
    if (length <= 1)
        return {};
    std::vector<char> text(size_t(length) + 1, '\0');
    if (isProgram)
        gl.glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        gl.glGetShaderInfoLog(object, length, nullptr, text.data());
    return QString::fromUtf8(text.data()).trimmed();
}

// Returns 0 on failure, with the compiler's log in `error` and the shader object already deleted.
GLuint CompileShader(QOpenGLFunctions_3_3_Core& gl, GLenum kind, const char* defines, const char* body, QString& error)
{
    const GLuint shader = gl.glCreateShader(kind);
    // GLSL wants the version directive ahead of everything but blanks and comments, so the defines
    // come as a part of their own after it.
    const char* parts[3] = {"#version 330 core\n", defines ? defines : "", body};
    gl.glShaderSource(shader, 3, parts, nullptr);
    gl.glCompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        error = InfoLog(gl, shader, false);
        gl.glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

bool GlProgram::build(QOpenGLFunctions_3_3_Core& gl, const char* name, const char* defines, const char* vertex,
                      const char* geometry, const char* fragment, QString* error)
{
    // The old program goes first: after a failed build the object is invalid, not still holding
    // the previous program.
    release(gl);
    const struct {
        GLenum kind;
        const char* body;
        const char* label;
    } stages[3] = {{GL_VERTEX_SHADER, vertex, "vertex"},
                   {GL_GEOMETRY_SHADER, geometry, "geometry"},
                   {GL_FRAGMENT_SHADER, fragment, "fragment"}};
    std::vector<GLuint> shaders;
    QString reason;
    bool compiled = true;
    for (const auto& stage : stages) {
        // A stage with a null or empty body is left out, whichever stage it is.
        if (!stage.body || !*stage.body)
            continue;
        const GLuint shader = CompileShader(gl, stage.kind, defines, stage.body, reason);
        if (shader == 0) {
            reason = QStringLiteral("the %1 shader of the %2 program does not compile: %3")
                         .arg(QString::fromLatin1(stage.label), QString::fromLatin1(name), reason);
            compiled = false;
            break;
        }
        shaders.push_back(shader);
    }
    GLuint program = 0;
    if (compiled) {
        program = gl.glCreateProgram();
        for (GLuint shader : shaders)
            gl.glAttachShader(program, shader);
        gl.glLinkProgram(program);
        GLint linked = GL_FALSE;
        gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            reason = QStringLiteral("the %1 program does not link: %2")
                         .arg(QString::fromLatin1(name), InfoLog(gl, program, true));
            gl.glDeleteProgram(program);
            program = 0;
        }
    }
    // Reached on success and on failure, so stages compiled before a broken one are freed too. A
    // shader attached to a linked program is only marked here and goes with the program.
    for (GLuint shader : shaders)
        gl.glDeleteShader(shader);
    if (program == 0) {
        if (error)
            *error = reason;
        return false;
    }
    m_id = program;
    return true;
}

void GlProgram::release(QOpenGLFunctions_3_3_Core& gl)
{
    if (m_id != 0)
        gl.glDeleteProgram(m_id);
    m_id = 0;
    // Locations belong to one linked program; the next may number the same names differently.
    m_locations.clear();
}

GLint GlProgram::location(QOpenGLFunctions_3_3_Core& gl, const char* name)
{
    // A name the program does not have is cached as -1 like any other result; glUniform calls
    // ignore that location, so setting a uniform the compiler dropped does nothing.
    auto found = m_locations.find(name);
    if (found != m_locations.end())
        return found->second;
    const GLint at = gl.glGetUniformLocation(m_id, name);
    m_locations.emplace(name, at);
    return at;
}

void GlProgram::set(QOpenGLFunctions_3_3_Core& gl, const char* name, int value)
{
    // The location comes from m_id but the write goes to the program in use, so use() has to come
    // before this and the other setters.
    gl.glUniform1i(location(gl, name), value);
}

void GlProgram::set(QOpenGLFunctions_3_3_Core& gl, const char* name, float value)
{
    gl.glUniform1f(location(gl, name), value);
}

void GlProgram::set(QOpenGLFunctions_3_3_Core& gl, const char* name, float x, float y)
{
    gl.glUniform2f(location(gl, name), x, y);
}

void GlProgram::set(QOpenGLFunctions_3_3_Core& gl, const char* name, float x, float y, float z)
{
    gl.glUniform3f(location(gl, name), x, y, z);
}

void GlProgram::set(QOpenGLFunctions_3_3_Core& gl, const char* name, float x, float y, float z, float w)
{
    gl.glUniform4f(location(gl, name), x, y, z, w);
}

void GlProgram::set(QOpenGLFunctions_3_3_Core& gl, const char* name, const Objects::Matrix4<float>& matrix)
{
    // GL_FALSE: the data is passed on as column-major, with no transposing by GL.
    gl.glUniformMatrix4fv(location(gl, name), 1, GL_FALSE, matrix.data());
}

// Normals need this matrix to stay perpendicular under uneven scaling: where `matrix` stretches x
// by 2, the x of a normal is multiplied by 0.5. Lengths are not kept, and the translation is
// dropped with the fourth row and column.
void GlProgram::setNormalMatrix(QOpenGLFunctions_3_3_Core& gl, const char* name, const Objects::Matrix4<float>& matrix)
{
    // inverse(M)^T: the transpose of the inverse, written column-major.
    const Objects::Matrix4<float> inverse = matrix.inverted();
    float normal[9];
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            normal[col * 3 + row] = inverse(col, row);
    gl.glUniformMatrix3fv(location(gl, name), 1, GL_FALSE, normal);
}

} // namespace Mavix::Graphics
