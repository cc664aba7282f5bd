// The UI-file reader and builder on any bytes: no crash, no hang, no read
// outside the input. What the reader accepts builds exactly the elements it
// described (templates' copies included, no more than the file's share),
// at most kMaxUiDepth deep, and a file it refuses says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/ui_file.h"
#include "engine/engine.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

std::size_t Described(const std::vector<kv::UiElementDesc>& elements, int depth) {
  std::size_t n = 0;
  for (const kv::UiElementDesc& e : elements) {
    Check(depth <= kv::kMaxUiDepth && !e.name.empty());
    n += 1 + Described(e.children, depth + 1);
  }
  return n;
}

std::size_t Built(const kv::Node& node) {
  std::size_t n = 1;
  for (std::size_t i = 0; i < node.ChildCount(); ++i) n += Built(node.Child(i));
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One engine for every input: building one is far slower than a parse.
  static kv::Engine* engine = new kv::Engine();
  // A copy of exactly the input's bytes, so AddressSanitizer sees any read
  // past its end.
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> problems;
  std::optional<kv::UiDocument> document = kv::ParseUiFile(text, "fuzz.json", problems);
  if (!document) {
    Check(!problems.empty());
    return 0;
  }
  const std::size_t described = Described(document->elements, 1);
  // Every element the input spells takes bytes of it; templates add at most
  // their file's share of copies.
  Check(described <= size + kv::kMaxUiCopies);
  kv::Scene& scene = engine->GetScene();
  std::vector<kv::NodeRef> tops = kv::BuildUi(scene, *document, {}, problems);
  Check(tops.size() == document->elements.size());
  std::size_t built = 0;
  for (const kv::NodeRef& top : tops) {
    Check(static_cast<bool>(top));
    built += Built(*top.Get());
  }
  Check(built == described);
  // Laid out and drawn as a frame would be.
  engine->Tick(1.0f / 60);
  scene.Clear();
  return 0;
}
