// A lit model that appears from "_DissolveOrigin" outwards: while "_DissolveAreaSize" is above zero only what lies
// within "_DissolveDistance" of the origin is drawn, with a glowing rim at the edge; at zero all of it is. The global
// _SunLight dims it with the night, as it does the town's other solid things.
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _DissolveOrigin;
uniform float _DissolveAreaSize;
uniform float _DissolveDistance;
uniform vec4 _EdgeColor;
uniform vec4 _SunLight;
#vertex
out vec2 v_uv;
out vec3 v_world;
out vec3 v_normal;
void main() {
    gl_Position = _ObjectToClip * vec4(in_position, 1.0);
    v_uv = in_uv;
    v_world = (_ObjectToWorld * vec4(in_position, 1.0)).xyz;
    v_normal = normalize((_ObjectToWorld * vec4(in_normal, 0.0)).xyz);
}
#fragment
in vec2 v_uv;
in vec3 v_world;
in vec3 v_normal;
out vec4 color;
void main() {
    float reach = distance(v_world, _DissolveOrigin.xyz);
    if (_DissolveAreaSize > 0.0 && reach > _DissolveDistance) discard;
    float light = 0.45 + 0.55 * max(dot(v_normal, normalize(vec3(0.4, 0.8, -0.45))), 0.0);
    vec4 lit = texture(_MainTex, v_uv) * _Color * vec4(vec3(light) * _SunLight.rgb, 1.0);
    float rim = _DissolveAreaSize > 0.0 ? 1.0 - smoothstep(0.0, 0.6, _DissolveDistance - reach) : 0.0;
    color = vec4(mix(lit.rgb, _EdgeColor.rgb, rim), lit.a);
}
