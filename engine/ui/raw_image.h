#pragma once
// A picture made at run time: what a camera with a target texture of the same name sees (a model
// on a stage). Without such a camera, or while it is off, it shows nothing; without a texture
// name it draws its colour.
//
// Template fields: the graphic's ("color", "raycastTarget") and "texture" (a name).
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  const std::string& texture() const { return texture_; }
  void setTexture(std::string name) { texture_ = std::move(name); }

 protected:
  void readFields(const TemplateFields& fields) override;

 private:
  std::string texture_;
};

}  // namespace engine
