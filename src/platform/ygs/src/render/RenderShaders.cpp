/*
 * Holds the GLSL sources of the model, node and background programs, and builds the #define lines
 * that choose a variant of the model program. The stages of one model program must be compiled
 * with the same defines, because the members of the Varyings block that joins them depend on
 * these. Attribute locations and uShade values are written as plain numbers in the sources and
 * have to stay equal to EAttribute and EModelShade in the header.
 */
#include "render/RenderShaders.h"

#include <string>

namespace Mavix::Graphics::RenderShaders {

// The lines come in table order and bits without an entry add nothing. eFeatureSmooth |
// eFeatureClip, which is 17, gives the two lines for SMOOTH and CLIP; 0 gives an empty string, the
// flat, plain variant.
std::string ModelDefines(unsigned features)
{
    // The names must match the #ifdef tests in the shaders letter for letter. A misspelt one would
    // still compile and just leave its feature out.
    static const struct {
        EModelFeature feature;
        const char* define;
    } names[] = {{eFeatureSmooth, "SMOOTH"},   {eFeatureVertexColor, "VERTEX_COLOR"},
                 {eFeatureTexture, "TEXTURE"}, {eFeatureOcclusion, "OCCLUSION"},
                 {eFeatureClip, "CLIP"},       {eFeatureWireframe, "WIREFRAME"}};
    std::string defines;
    for (const auto& name : names)
        if (features & name.feature)
            defines += std::string("#define ") + name.define + "\n";
    return defines;
}

// Variants by #define: SMOOTH (the mesh's normals; else flat from
// derivatives), VERTEX_COLOR, TEXTURE, OCCLUSION, CLIP, WIREFRAME. Each passes
// on only what it uses, so the plain solid pass costs little more than the
// bare transform.
const char* const kModelVertex = R"(
layout(location = 0) in vec3 aPosition;
#ifdef SMOOTH
layout(location = 1) in vec3 aNormal;
#endif
#ifdef VERTEX_COLOR
layout(location = 2) in vec4 aColor;
#endif
#ifdef TEXTURE
layout(location = 3) in vec2 aUV;
#endif
#ifdef OCCLUSION
layout(location = 4) in float aOcclusion;
#endif

uniform mat4 uModelView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform mat4 uModel;
uniform vec4 uClipPlane; // world: kept where dot(p, xyz) >= w

out Varyings {
    vec3 viewPosition;
#ifdef SMOOTH
    vec3 normal;
#endif
#ifdef VERTEX_COLOR
    vec4 color;
#endif
#ifdef TEXTURE
    vec2 uv;
#endif
#ifdef OCCLUSION
    float occlusion;
#endif
#ifdef CLIP
    float clipDistance;
#endif
} vOut;

// Every variant draws the same depths, so later passes match with GL_LEQUAL.
invariant gl_Position;

void main()
{
    vec4 viewPosition = uModelView * vec4(aPosition, 1.0);
    vOut.viewPosition = viewPosition.xyz;
#ifdef SMOOTH
    vOut.normal = uNormalMatrix * aNormal;
#endif
#ifdef VERTEX_COLOR
    vOut.color = aColor;
#endif
#ifdef TEXTURE
    vOut.uv = aUV;
#endif
#ifdef OCCLUSION
    vOut.occlusion = aOcclusion;
#endif
#ifdef CLIP
    vec3 world = (uModel * vec4(aPosition, 1.0)).xyz;
    float distance = dot(world, uClipPlane.xyz) - uClipPlane.w;
    vOut.clipDistance = distance;
    gl_ClipDistance[0] = distance;
#endif
    gl_Position = uProjection * viewPosition;
}
)";

// Passes each triangle through and gives its corners the coordinates (1,0,0), (0,1,0) and (0,0,1),
// so that a component falls to 0 on the edge opposite its corner. The block members go through
// macros because a macro's text cannot hold #ifdef lines, and both blocks need the same list.
// gl_ClipDistance is written again, since clipping uses the outputs of the last stage before the
// rasteriser. noperspective keeps the coordinates linear on screen, which the line width relies
// on.
const char* const kModelWireGeometry = R"(
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;

#define VARYINGS vec3 viewPosition; SMOOTH_VARYING VERTEX_COLOR_VARYING TEXTURE_VARYING OCCLUSION_VARYING CLIP_VARYING
#ifdef SMOOTH
#define SMOOTH_VARYING vec3 normal;
#else
#define SMOOTH_VARYING
#endif
#ifdef VERTEX_COLOR
#define VERTEX_COLOR_VARYING vec4 color;
#else
#define VERTEX_COLOR_VARYING
#endif
#ifdef TEXTURE
#define TEXTURE_VARYING vec2 uv;
#else
#define TEXTURE_VARYING
#endif
#ifdef OCCLUSION
#define OCCLUSION_VARYING float occlusion;
#else
#define OCCLUSION_VARYING
#endif
#ifdef CLIP
#define CLIP_VARYING float clipDistance;
#else
#define CLIP_VARYING
#endif

in Varyings { VARYINGS } gIn[];
out Varyings { VARYINGS } gOut;
noperspective out vec3 gBarycentric;

void main()
{
    for (int i = 0; i < 3; ++i) {
        gOut.viewPosition = gIn[i].viewPosition;
#ifdef SMOOTH
        gOut.normal = gIn[i].normal;
#endif
#ifdef VERTEX_COLOR
        gOut.color = gIn[i].color;
#endif
#ifdef TEXTURE
        gOut.uv = gIn[i].uv;
#endif
#ifdef OCCLUSION
        gOut.occlusion = gIn[i].occlusion;
#endif
#ifdef CLIP
        gOut.clipDistance = gIn[i].clipDistance;
        gl_ClipDistance[0] = gl_in[i].gl_ClipDistance[0];
#endif
        gBarycentric = vec3(i == 0 ? 1.0 : 0.0, i == 1 ? 1.0 : 0.0, i == 2 ? 1.0 : 0.0);
        gl_Position = gl_in[i].gl_Position;
        EmitVertex();
    }
    EndPrimitive();
}
)";

// Shade leaves early for points, the clip border and x-ray; the other shades share one light term:
// an ambient of 0.2 with a facing of 0.5 gives 0.2 + 0.8 * 0.5 = 0.6. The back-face tint stops at
// shade 2, so a highlight keeps its colour on both sides. Lines fade from full on the edge to
// nothing about 1.5 pixels inside it, as fwidth is the change of a coordinate per pixel. V is
// flipped for the model's texture, unlike in the node shader.
const char* const kModelFragment = R"(
in Varyings {
    vec3 viewPosition;
#ifdef SMOOTH
    vec3 normal;
#endif
#ifdef VERTEX_COLOR
    vec4 color;
#endif
#ifdef TEXTURE
    vec2 uv;
#endif
#ifdef OCCLUSION
    float occlusion;
#endif
#ifdef CLIP
    float clipDistance;
#endif
} fIn;
#ifdef WIREFRAME
noperspective in vec3 gBarycentric;
uniform vec4 uWireColor;
uniform bool uWireOnly;
#endif

uniform int uShade;
uniform vec4 uColor;
uniform float uAmbient;
uniform bool uPerspective;
uniform sampler2D uTexture;

out vec4 fragColor;

vec3 SurfaceNormal()
{
#ifdef SMOOTH
    vec3 n = fIn.normal;
    float length2 = dot(n, n);
    return length2 > 0.0 ? n * inversesqrt(length2) : vec3(0.0, 0.0, 1.0);
#else
    // Meshes without their own normals shade flat: the face normal from the
    // screen-space derivatives of the position.
    return normalize(cross(dFdx(fIn.viewPosition), dFdy(fIn.viewPosition)));
#endif
}

vec4 Shade()
{
    if (uShade == 4)
        return vec4(uColor.rgb, 1.0);
#ifdef CLIP
    if (uShade == 5) {
        float band = 1.5 * fwidth(fIn.clipDistance);
        if (abs(fIn.clipDistance) > band)
            discard;
        return vec4(1.0, 0.0, 0.0, 1.0);
    }
#endif
    vec3 toEye = uPerspective ? normalize(-fIn.viewPosition) : vec3(0.0, 0.0, 1.0);
    // Two-sided head light: scans are open surfaces seen from both sides.
    float facing = abs(dot(SurfaceNormal(), toEye));
    if (uShade == 3) {
        float rim = (1.0 - facing) * (1.0 - facing);
        return vec4(uColor.rgb * (0.08 + 0.6 * rim), 1.0);
    }
    vec3 base = uColor.rgb;
#ifdef VERTEX_COLOR
    if (uShade == 1)
        base = fIn.color.rgb;
#endif
#ifdef TEXTURE
    if (uShade == 2)
        base = texture(uTexture, vec2(fIn.uv.x, 1.0 - fIn.uv.y)).rgb;
#endif
    float light = uAmbient + (1.0 - uAmbient) * facing;
#ifdef OCCLUSION
    light *= fIn.occlusion;
#endif
    // Lit alike from both sides, a back face would pass for a front face:
    // the model's own colours turn darker and cooler where its back shows
    // (a hole, an open edge, a face turned the wrong way).
    if (!gl_FrontFacing && uShade <= 2)
        base *= vec3(0.62, 0.56, 0.74);
    return vec4(base * light, uColor.a);
}

void main()
{
    vec4 color = Shade();
#ifdef WIREFRAME
    vec3 width = fwidth(gBarycentric);
    vec3 edge = smoothstep(vec3(0.0), 1.5 * width, gBarycentric);
    float onEdge = 1.0 - min(min(edge.x, edge.y), edge.z);
    if (uWireOnly) {
        if (onEdge < 0.05)
            discard;
        color = vec4(uWireColor.rgb, 1.0);
    } else {
        color = vec4(mix(color.rgb, uWireColor.rgb, onEdge), color.a);
    }
#endif
    fragColor = color;
}
)";

// One matrix leads straight to clip space, so a node placed on the screen needs no camera;
// uModelView feeds only the lighting. The attributes are read without #ifdef: where a node has no
// array, the context's constant value for that location comes in.
const char* const kNodeVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;

uniform mat4 uClipMatrix;   // local to clip space
uniform mat4 uModelView;    // local to camera, for lighting
uniform mat3 uNormalMatrix;

out vec3 vViewPosition;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;

void main()
{
    vViewPosition = (uModelView * vec4(aPosition, 1.0)).xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vUV = aUV;
    gl_Position = uClipMatrix * vec4(aPosition, 1.0);
}
)";

// The texture multiplies the colour, alpha included. A fragment with no alpha left is discarded
// instead of blended, so it writes no depth and cannot hide what is drawn behind it later.
const char* const kNodeFragment = R"(
in vec3 vViewPosition;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;

uniform vec4 uColor;
uniform bool uVertexColors;
uniform bool uLit;
uniform bool uTextured;
uniform float uAmbient;
uniform sampler2D uTexture;

out vec4 fragColor;

void main()
{
    vec4 color = uVertexColors ? vColor : uColor;
    if (uTextured)
        color *= texture(uTexture, vUV);
    if (uLit) {
        float length2 = dot(vNormal, vNormal);
        vec3 n = length2 > 0.0 ? vNormal * inversesqrt(length2) : vec3(0.0, 0.0, 1.0);
        float facing = abs(dot(n, normalize(-vViewPosition)));
        color.rgb *= uAmbient + (1.0 - uAmbient) * facing;
    }
    if (color.a <= 0.0)
        discard;
    fragColor = color;
}
)";

// The vertices 0, 1 and 2 land on (-1,-1), (3,-1) and (-1,3), which encloses the whole -1 to 1
// square. A depth of 1 is the far plane. The positions come from gl_VertexID, so the draw needs a
// vertex array but no attributes.
const char* const kBackgroundVertex = R"(
void main()
{
    // One triangle that covers the view.
    vec2 corner = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// gl_FragCoord counts from the bottom and the image from the top, hence the flip within the tile.
// For a tile at y 50, 50 high, in an image 100 high, the lowest row has 50 + 50 - 0.5 = 99.5, so
// at.y is 0.995. The middle colour sits at 0.5; an at.y of 0.25 mixes top and middle in equal
// parts.
const char* const kBackgroundFragment = R"(
uniform vec2 uTileOrigin; // top-left pixel of the tile in the whole image
uniform vec2 uTileSize;
uniform vec2 uImageSize;  // the whole image
uniform vec3 uTop;
uniform vec3 uMiddle;
uniform vec3 uBottom;
uniform bool uUseImage;
uniform sampler2D uImage;

out vec4 fragColor;

void main()
{
    vec2 pixel = vec2(uTileOrigin.x + gl_FragCoord.x, uTileOrigin.y + uTileSize.y - gl_FragCoord.y);
    vec2 at = clamp(pixel / uImageSize, 0.0, 1.0); // 0 at the top left
    if (uUseImage) {
        fragColor = vec4(texture(uImage, at).rgb, 1.0);
        return;
    }
    vec3 color = at.y < 0.5 ? mix(uTop, uMiddle, at.y * 2.0) : mix(uMiddle, uBottom, at.y * 2.0 - 1.0);
    fragColor = vec4(color, 1.0);
}
)";

} // namespace Mavix::Graphics::RenderShaders
