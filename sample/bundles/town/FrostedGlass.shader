// A pane of frosted glass: the camera's blurred picture, seen through the panel where it lies on the screen, under
// the panel's own tint. The blurred picture is half the screen's size.
uniform sampler2D _GrabBlurTexture;
uniform vec4 _Color;
#vertex
out vec4 v_color;
void main() {
    gl_Position = _ObjectToClip * vec4(in_position, 1.0);
    v_color = in_color * _Color;
}
#fragment
in vec4 v_color;
out vec4 color;
void main() {
    vec2 uv = gl_FragCoord.xy / (vec2(textureSize(_GrabBlurTexture, 0)) * 2.0);
    vec3 behind = texture(_GrabBlurTexture, uv).rgb;
    color = vec4(mix(behind, v_color.rgb, v_color.a), 1.0);
}
