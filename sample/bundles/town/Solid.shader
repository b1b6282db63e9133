// The town's solid things: the vertex colour under a low sun from the south-west and a soft light from the sky,
// so that the faces of a block read apart without any texture. The global _SunLight tints both with the time of day.
uniform vec4 _Color;
uniform vec4 _SunLight;
#vertex
out vec4 v_color;
out vec3 v_normal;
void main() {
    gl_Position = _ObjectToClip * vec4(in_position, 1.0);
    v_color = in_color * _Color;
    v_normal = mat3(_ObjectToWorld) * in_normal;
}
#fragment
in vec4 v_color;
in vec3 v_normal;
out vec4 fragColor;
void main() {
    vec3 sun = normalize(vec3(-0.45, 0.8, -0.4));
    vec3 normal = length(v_normal) > 0.0 ? normalize(v_normal) : vec3(0.0, 1.0, 0.0);
    float light = 0.55 + 0.45 * max(dot(normal, sun), 0.0);
    fragColor = vec4(v_color.rgb * light * _SunLight.rgb, v_color.a);
}
