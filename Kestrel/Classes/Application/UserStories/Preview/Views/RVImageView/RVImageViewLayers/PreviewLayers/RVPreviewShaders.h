/*
 * One vertex shader passes ready device coordinates through to either of two fragment shaders, for
 * opaque pictures or for masks.
 */
#pragma once
// Shader sources of the OpenGL preview layer.

inline constexpr const char* kRVPreviewVertexShader = R"(#version 330 core
layout(location = 0) in vec2 in_Position;
layout(location = 1) in vec2 in_Texture;
out vec2 textCoord;
void main()
{
    textCoord = in_Texture;
    gl_Position = vec4(in_Position.x, in_Position.y, 0.0, 1.0);
}
)";

inline constexpr const char* kRVPreviewImageFragmentShader = R"(#version 330 core
in vec2 textCoord;
uniform sampler2D image;
out vec4 color;
void main()
{
    color = vec4(texture(image, textCoord).xyz,1.0);
}
)";

// Red is already multiplied by alpha, as blending with GL_ONE expects: 0.5 adds half red over half
// the background.
inline constexpr const char* kRVPreviewMaskFragmentShader = R"(#version 330 core
in vec2 textCoord;
uniform sampler2D image;
out vec4 color;
void main()
{
    float val = texture(image, textCoord).r;
    color = vec4(val,0.0,0.0,val);
}
)";
