// Everything a ray can meet: the shapes (behind a bounding volume hierarchy), their materials
// and the lights.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "tools/render/material.h"
#include "tools/render/shapes.h"

namespace render {

class Scene {
 public:
  int add_material(const Material& material);
  void add(std::unique_ptr<Shape> shape);
  void add_light(const Light& light) { lights_.push_back(light); }
  // Builds the hierarchy; call once after the last add and before the first hit.
  void finish();

  std::optional<Hit> hit(const Ray& ray, double t_min, double t_max) const;
  bool occluded(const Ray& ray, double t_min, double t_max) const;

  const Material& material(int id) const { return materials_[id]; }
  const std::vector<Light>& lights() const { return lights_; }

 private:
  struct Node {
    Aabb box;
    int first = 0;  // leaf: first shape index; inner: index of the left child
    int count = 0;  // leaf: number of shapes; inner: 0
    int right = 0;  // inner: index of the right child
  };
  int build(int first, int count);
  template <typename Visit>
  void traverse(const Ray& ray, double t_min, double& t_max, Visit&& visit) const;

  std::vector<std::unique_ptr<Shape>> shapes_;
  std::vector<Aabb> shape_bounds_;
  std::vector<Node> nodes_;
  std::vector<Material> materials_;
  std::vector<Light> lights_;
};

}  // namespace render
