// The cone of light under a lamp, added to what lies behind it: "_Color" at "_Intensity", shaped by the picture.
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Intensity;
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
    fragColor = vec4(_Color.rgb * _Intensity, texture(_MainTex, v_uv).a * _Color.a);
}
