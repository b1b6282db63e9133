// Draws the glyphs of an emoji text from the font, and its emoji from the emoji picture: an emoji quad carries its
// cell in the second texture coordinates, which glyph quads leave at zero.
uniform sampler2D _MainTex;
uniform sampler2D _EmojiTex;
uniform vec4 _Color;
#vertex
out vec4 v_color;
out vec2 v_uv;
out vec2 v_uv2;
void main() {
    gl_Position = _ObjectToClip * vec4(in_position, 1.0);
    v_color = in_color * _Color;
    v_uv = in_uv;
    v_uv2 = in_uv2;
}
#fragment
in vec4 v_color;
in vec2 v_uv;
in vec2 v_uv2;
out vec4 fragColor;
void main() {
    if (v_uv2.x > 0.0 || v_uv2.y > 0.0) {
        fragColor = texture(_EmojiTex, v_uv2) * vec4(1.0, 1.0, 1.0, v_color.a);
    } else {
        fragColor = texture(_MainTex, v_uv) * v_color;
    }
}
