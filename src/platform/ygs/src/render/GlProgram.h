#pragma once

#include <Mavix/Objects/Matrix4.h>

#include <QString>

#include <QOpenGLFunctions_3_3_Core>
#include <string>
#include <unordered_map>

namespace Mavix::Graphics {

// A linked program with its uniform locations looked up once each.
class GlProgram {
public:
    // Compiles "#version 330 core", the defines, then each body; an empty
    // geometry body means none. False with the compiler's log in `error`.
    bool build(QOpenGLFunctions_3_3_Core& gl, const char* name, const char* defines, const char* vertex,
               const char* geometry, const char* fragment, QString* error);
    void release(QOpenGLFunctions_3_3_Core& gl);
    bool isValid() const { return m_id != 0; }
    GLuint id() const { return m_id; }

    void use(QOpenGLFunctions_3_3_Core& gl) const { gl.glUseProgram(m_id); }
    void set(QOpenGLFunctions_3_3_Core& gl, const char* name, int value);
    void set(QOpenGLFunctions_3_3_Core& gl, const char* name, float value);
    void set(QOpenGLFunctions_3_3_Core& gl, const char* name, float x, float y);
    void set(QOpenGLFunctions_3_3_Core& gl, const char* name, float x, float y, float z);
    void set(QOpenGLFunctions_3_3_Core& gl, const char* name, float x, float y, float z, float w);
    void set(QOpenGLFunctions_3_3_Core& gl, const char* name, const Objects::Matrix4<float>& matrix);
    // The upper 3x3 of the inverse transpose of `matrix`, for normals.
    void setNormalMatrix(QOpenGLFunctions_3_3_Core& gl, const char* name, const Objects::Matrix4<float>& matrix);

private:
    GLint location(QOpenGLFunctions_3_3_Core& gl, const char* name);

    GLuint m_id = 0;
    std::unordered_map<std::string, GLint> m_locations;
};

} // namespace Mavix::Graphics
