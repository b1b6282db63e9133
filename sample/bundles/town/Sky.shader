// The sky by the height of each direction: "_Color1" overhead, "_Color2" at the horizon and "_Color3" below it;
// with "_SHOW_STARS_ON" a few stars show above the horizon.
uniform vec4 _Color1;
uniform vec4 _Color2;
uniform vec4 _Color3;
#vertex
out vec4 v_direction;
void main() {
    gl_Position = _ObjectToClip * vec4(in_position, 1.0);
    v_direction = _ObjectToWorld * vec4(in_position.xy, 1.0, 1.0);
}
#fragment
in vec4 v_direction;
out vec4 fragColor;
void main() {
    vec3 direction = normalize(v_direction.xyz / v_direction.w);
    float height = direction.y;
    vec3 sky = height > 0.0 ? mix(_Color2.rgb, _Color1.rgb, sqrt(height)) : mix(_Color2.rgb, _Color3.rgb, sqrt(-height));
#ifdef _SHOW_STARS_ON
    vec3 cell = floor(direction * 90.0);
    float twinkle = fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
    if (height > 0.05 && twinkle > 0.992) sky = mix(sky, vec3(1.0), 0.9);
#endif
    fragColor = vec4(sky, 1.0);
}
