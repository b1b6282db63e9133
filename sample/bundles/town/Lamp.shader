// A street lamp's glass: pale by day; with "_EMISSION" it glows, and its halo shows.
uniform sampler2D _MainTex;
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
    float shape = texture(_MainTex, v_uv).a;
#ifdef _EMISSION
    fragColor = vec4(1.0, 0.88, 0.58, shape);
#else
    fragColor = vec4(0.72, 0.74, 0.72, step(0.6, shape));
#endif
}
