/*
 * Holds shapes, materials and lights, and answers ray queries through a bounding volume hierarchy.
 * add stores each shape with its cached bounds. finish builds the tree by recursive median splits,
 * reordering shapes_ and shape_bounds_ together so each leaf covers a contiguous range. traverse
 * walks the tree with an explicit stack and a shrinking t_max; hit keeps the nearest intersection,
 * while occluded stops at the first one.
 */
#include "tools/render/scene.h"

#include <algorithm>
#include <numeric>

namespace render {

namespace {
constexpr int kLeafSize = 2;
}

int Scene::add_material(const Material& material) {
  materials_.push_back(material);
  // The returned index is the id that shapes and material() use.
  return static_cast<int>(materials_.size()) - 1;
}

void Scene::add(std::unique_ptr<Shape> shape) {
  // The bounds are cached in a list parallel to shapes_; build must reorder both lists the same
  // way.
  shape_bounds_.push_back(shape->bounds());
  shapes_.push_back(std::move(shape));
}

void Scene::finish() {
  nodes_.clear();
  // An empty scene leaves no nodes, and traverse then returns at once.
  if (!shapes_.empty()) build(0, static_cast<int>(shapes_.size()));
}

// Median split along the widest axis of the centres; stable, so the tree depends on the
// order of the shapes alone.
int Scene::build(int first, int count) {
  // The node is reserved before recursing, so the root is always node 0 and children get higher
  // indices.
  const int index = static_cast<int>(nodes_.size());
  nodes_.push_back({});
  Aabb box, centres;
  for (int i = first; i < first + count; ++i) {
    box.grow(shape_bounds_[i]);
    centres.grow(shape_bounds_[i].centre());
  }
  nodes_[index].box = box;
  // Ranges of one or two shapes become leaves.
  if (count <= kLeafSize) {
    nodes_[index].first = first;
    nodes_[index].count = count;
    return index;
  }
  const Vec3 extent = centres.hi - centres.lo;
  // Ties go to the later axis: equal x and y extents choose y or z, never x.
  const int axis =
      extent.x > extent.y ? (extent.x > extent.z ? 0 : 2) : (extent.y > extent.z ? 1 : 2);
  std::vector<int> order(count);
  std::iota(order.begin(), order.end(), first);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return shape_bounds_[a].centre()[axis] < shape_bounds_[b].centre()[axis];
  });
  std::vector<std::unique_ptr<Shape>> shapes;
  std::vector<Aabb> bounds;
  for (int i : order) {
    shapes.push_back(std::move(shapes_[i]));
    bounds.push_back(shape_bounds_[i]);
  }
  // The sorted shapes go back into their original index range, so each subtree keeps a contiguous
  // block.
  std::move(shapes.begin(), shapes.end(), shapes_.begin() + first);
  std::copy(bounds.begin(), bounds.end(), shape_bounds_.begin() + first);

  // Five shapes split into 2 and 3.
  const int half = count / 2;
  const int left = build(first, half);
  const int right = build(first + half, count - half);
  // In an inner node, first holds the left child, and count stays 0 to mark it as inner.
  nodes_[index].first = left;
  nodes_[index].right = right;
  return index;
}

template <typename Visit>
void Scene::traverse(const Ray& ray, double t_min, double& t_max, Visit&& visit) const {
  if (nodes_.empty()) return;
  // A zero direction component gives an infinite inverse, which the slab test receives as it is.
  const Vec3 inverse{1 / ray.direction.x, 1 / ray.direction.y, 1 / ray.direction.z};
  int stack[64];
  int depth = 0;
  stack[depth++] = 0;
  while (depth > 0) {
    const Node& node = nodes_[stack[--depth]];
    // t_max is shared by reference, so once a hit narrows it, boxes farther than that hit are
    // skipped.
    if (!node.box.hit(ray, inverse, t_min, t_max)) continue;
    if (node.count > 0) {
      for (int i = node.first; i < node.first + node.count; ++i) {
        if (visit(*shapes_[i])) return;
      }
    } else {
      // The right child is pushed first so the left child is popped and tested first.
      stack[depth++] = node.right;
      stack[depth++] = node.first;
    }
  }
}

std::optional<Hit> Scene::hit(const Ray& ray, double t_min, double t_max) const {
  std::optional<Hit> nearest;
  traverse(ray, t_min, t_max, [&](const Shape& shape) {
    if (auto h = shape.hit(ray, t_min, t_max)) {
      // Shrinking t_max means later shapes only count if they are closer.
      t_max = h->t;
      nearest = h;
    }
    return false;
  });
  return nearest;
}

bool Scene::occluded(const Ray& ray, double t_min, double t_max) const {
  bool blocked = false;
  traverse(ray, t_min, t_max, [&](const Shape& shape) {
    // Occlusion needs any hit at all, so returning true stops the walk at the first one.
    blocked = shape.hit(ray, t_min, t_max).has_value();
    return blocked;
  });
  return blocked;
}

}  // namespace render
