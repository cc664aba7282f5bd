// Materials: how a mesh is shaded. A material is shared by every renderer
// that holds it (the two corner flags share one), so a change shows on all.
//
// Shaders and the parameters they read:
//   Lit    main texture × colour × the mesh's vertex colours, lit by the
//          scene's directional light and the ambient light (worked out at
//          the vertices, which is exact for the flat and gently curved
//          things the game draws and cheap on any GPU), and faded into the
//          scene's fog with distance.
//   Unlit  main texture × colour × vertex colours, no light and no fog
//          (shadows, lamps, markings that glow, effects).
//   Flag   Lit, and the mesh waves away from its u = 0 edge (the pole):
//          the vector "_Wind" bends it (xyz in the mesh's own axes, scaled
//          by how far a point is from the pole; w, negative, is how hard it
//          blows: the cloth droops less and flies out more), the float
//          "_WindEdgeFlutter" is how far its free edge flutters and
//          "_WindEdgeFlutterFreqScale" how fast.
//   Billboard  Unlit sprites that always face the camera: each sprite of
//          the mesh (AppendSprite) is spread round its centre to its size
//          in world units. The float "_Flash" above 0 makes each sprite
//          flash briefly now and then, at its own phase, that many times a
//          second (camera flashes in a crowd); 0 shows them steadily.
//   Sky    drawn behind everything as the scene's sky (see RenderSettings):
//          colour at the horizon, the vector "_TopColor" overhead and
//          "_GroundColor" below the horizon (each the horizon colour while
//          unset, i.e. alpha 0); the main texture, when there is one, is a
//          layer high above the ground (stars, clouds) seen in perspective,
//          repeating by textureScale and moved by textureOffset, laid over
//          the gradient by its alpha and fading out towards the horizon;
//          the float "_Glow" adds the vector "_GlowColor" near the horizon
//          (the light of a stadium on the haze). On a mesh it is the sky
//          seen through the mesh (a dome over a stadium's rim), drawn after
//          every other opaque thing, so only the pixels it covers that
//          nothing else covers are shaded.
// Named parameters a shader does not read are kept and ignored.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/image.h"
#include "engine/math.h"

namespace kv {

enum class Shader { Lit, Unlit, Flag, Billboard, Sky };

// How a texture is read where it is shown smaller than it is.
enum class TextureMinify {
  // Bilinear within the nearest mipmap.
  Smooth,
  // The nearest texel of the nearest mipmap: one read a pixel, for fine
  // noise (grain, a crowd) where nobody sees the difference.
  Nearest,
};

enum class BlendMode {
  Opaque,
  // Straight alpha: colour × alpha over what is behind.
  Alpha,
  // Adds light (glows, sparks).
  Additive,
};

struct Material {
  Shader shader = Shader::Lit;
  Color color;
  // Null: plain colour.
  ImageRef mainTexture;
  // Texture coordinates are uv × scale + offset (a field's stripes repeat).
  Vec2 textureScale{1, 1};
  Vec2 textureOffset{0, 0};
  TextureMinify minify = TextureMinify::Smooth;
  BlendMode blend = BlendMode::Opaque;
  // Draw both sides of each triangle (flags, planes seen from below).
  bool doubleSided = false;

  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name, float fallback = 0) const;
  bool HasFloat(std::string_view name) const;
  void SetVector(std::string_view name, Vec4 value);
  Vec4 GetVector(std::string_view name, Vec4 fallback = {}) const;
  bool HasVector(std::string_view name) const;
  const std::map<std::string, float, std::less<>>& Floats() const { return floats_; }
  const std::map<std::string, Vec4, std::less<>>& Vectors() const { return vectors_; }

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Vec4, std::less<>> vectors_;
};

using MaterialRef = std::shared_ptr<Material>;

MaterialRef MakeMaterial(Shader shader, Color color = {}, ImageRef texture = nullptr);

}  // namespace kv
