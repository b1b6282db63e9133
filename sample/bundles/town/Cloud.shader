// A cloud whose shades run from its top to its bottom along "_MainGradientTexture"; its shape is the picture's alpha.
uniform sampler2D _MainTex;
uniform sampler2D _MainGradientTexture;
#vertex
out vec2 v_uv;
void main() {
    gl_Position = _ObjectToClip * vec4(in_position, 1.0);
    v_uv = in_uv;
}
#fragment
in vec2 v_uv;
out vec4 fragColor;
void main() {
    vec3 shade = texture(_MainGradientTexture, vec2(1.0 - v_uv.y, 0.5)).rgb;
    fragColor = vec4(shade, texture(_MainTex, v_uv).a * 0.85);
}
