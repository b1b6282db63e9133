// The sky from its top ("_Color1") through the horizon ("_Color2") to below it ("_Color3"), along the second half
// and the first half of the picture's height; with "_SHOW_STARS_ON" a few stars show in its upper part.
uniform vec4 _Color1;
uniform vec4 _Color2;
uniform vec4 _Color3;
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
    vec3 sky = v_uv.y > 0.5 ? mix(_Color2.rgb, _Color1.rgb, (v_uv.y - 0.5) * 2.0) : mix(_Color3.rgb, _Color2.rgb, v_uv.y * 2.0);
#ifdef _SHOW_STARS_ON
    vec2 cell = floor(v_uv * vec2(64.0, 36.0));
    float twinkle = fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453);
    if (v_uv.y > 0.55 && twinkle > 0.985) sky = vec3(1.0);
#endif
    fragColor = vec4(sky, 1.0);
}
