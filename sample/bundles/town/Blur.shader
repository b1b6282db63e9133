// Pass 0 blurs along one direction: "_Offsets" is the step between taps in texture coordinates, and "_Weights"
// holds the centre's weight first, then those of the nine pairs of taps on either side.
uniform sampler2D _MainTex;
uniform float _Weights[10];
uniform vec4 _Offsets;
#vertex
out vec2 v_uv;
void main() {
    gl_Position = _ObjectToClip * vec4(in_position, 1.0);
    v_uv = in_uv;
}
#fragment
in vec2 v_uv;
out vec4 color;
void main() {
    vec4 sum = texture(_MainTex, v_uv) * _Weights[0];
    for (int i = 1; i < 10; ++i) {
        vec2 offset = _Offsets.xy * float(i);
        sum += (texture(_MainTex, v_uv + offset) + texture(_MainTex, v_uv - offset)) * _Weights[i];
    }
    color = sum;
}
