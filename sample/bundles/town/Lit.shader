// The town's ground under its baked light: the picture, tinted by "_BaseColor" for the time of day, times the light
// of its lightmap entry, found by the second texture coordinates, and the scene's ambient light.
uniform sampler2D _MainTex;
uniform sampler2D _Lightmap;
uniform vec4 _LightmapScaleOffset;
uniform vec4 _BaseColor;
uniform vec4 _AmbientLight;
#vertex
out vec2 v_uv;
out vec2 v_lightmapUv;
void main() {
    gl_Position = _ObjectToClip * vec4(in_position, 1.0);
    v_uv = in_uv;
    v_lightmapUv = in_uv2 * _LightmapScaleOffset.xy + _LightmapScaleOffset.zw;
}
#fragment
in vec2 v_uv;
in vec2 v_lightmapUv;
out vec4 fragColor;
void main() {
    vec3 light = texture(_Lightmap, v_lightmapUv).rgb + _AmbientLight.rgb;
    fragColor = vec4(texture(_MainTex, v_uv).rgb * _BaseColor.rgb * light, 1.0);
}
