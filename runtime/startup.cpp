/*
 * Builds a Form from a window's description. load_form checks the description's length field and
 * GUID against its window-table entry, then reads it. build_form walks the records in order: it
 * makes one Control per record, links the control to an earlier parent and applies the properties
 * of its type. JPEG pictures are only collected along the way and are decoded together at the end,
 * after every structural check has passed. Any problem throws RuntimeError.
 */
#include "runtime/startup.h"

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/description_encoding.h"
#include "runtime/jpeg_decoder.h"
#include "runtime/runtime_error.h"

namespace runtime {
namespace {

namespace desc = description;
using desc::ImageCode, desc::PictureBoxCode, desc::WindowCode;

// Placements are in twips, 15 to a pixel; to_pixels divides with truncation, so 1000 twips give 66
// pixels.
constexpr int kTwipsPerPixel = 15;

[[noreturn]] void malformed(const std::string& what) {
  throw RuntimeError(ErrorNumber::kMalformedDescription, "malformed window description: " + what);
}

[[noreturn]] void malformed(const Error& error) {
  malformed(error.message +
            (error.offset ? " at offset " + std::to_string(*error.offset) : std::string()));
}

template <typename T>
const T* find_value(const desc::Record& record, desc::PropertyCode auto code) {
  // Returns the first property with this code, or nullptr when no property has it. Throws when
  // that property holds a different kind of value than T.
  const std::uint8_t byte = desc::code_byte(code);
  for (const desc::Property& property : record.properties) {
    if (property.code != byte) continue;
    const T* value = std::get_if<T>(&property.value);
    if (value == nullptr) {
      malformed("property " + desc::hex_byte(byte) + " of " + record.name + " has the wrong kind");
    }
    return value;
  }
  return nullptr;
}

PixelRect to_pixels(const desc::Placement& twips) {
  return PixelRect{twips.left / kTwipsPerPixel, twips.top / kTwipsPerPixel,
                   twips.width / kTwipsPerPixel, twips.height / kTwipsPerPixel};
}

struct PendingPicture {
  Control* control;
  // The span points into the description's bytes, which must stay alive until decode_pictures has
  // run.
  std::span<const std::uint8_t> file;
};

// Decodes the pictures in parallel, a batch of one per core at a time, and turns each into a
// platform picture on this thread as its batch ends, so few decoded images are alive at once.
void decode_pictures(const std::vector<PendingPicture>& pending, Platform& platform) {
  // hardware_concurrency may report 0, so each batch holds at least one picture. With 4 cores, 10
  // pictures go in batches of 4, 4 and 2.
  const std::size_t batch = std::max(1u, std::thread::hardware_concurrency());
  for (std::size_t first = 0; first < pending.size(); first += batch) {
    const std::size_t count = std::min(batch, pending.size() - first);
    std::vector<std::optional<Result<RgbImage>>> decoded(count);
    {
      std::vector<std::jthread> workers;
      for (std::size_t i = 1; i < count; ++i) {
        // Each worker writes only its own slot, so no locking is needed; this thread decodes slot
        // 0 itself.
        workers.emplace_back([&, i] { decoded[i] = decode_jpeg(pending[first + i].file); });
      }
      decoded[0] = decode_jpeg(pending[first].file);
    }
    // The jthreads are joined when the block above ends, so every slot is filled before it is read
    // here.
    for (std::size_t i = 0; i < count; ++i) {
      Control& control = *pending[first + i].control;
      const Result<RgbImage>& image = *decoded[i];
      if (!image.has_value()) {
        // The first picture in the batch that fails to decode stops the whole build, and the error
        // names its control.
        throw RuntimeError(ErrorNumber::kInvalidPicture,
                           "invalid picture in " + control.name + ": " + image.error().message);
      }
      control.picture = platform.make_picture(image.value());
      // Each decoded image is freed right after conversion, so at most one batch of decoded pixels
      // is alive at a time.
      decoded[i].reset();
    }
  }
}

void apply_window(const desc::Record& record, Form& form) {
  form.class_name = record.name;
  if (const auto* caption = find_value<std::string>(record, WindowCode::kCaption)) {
    form.window.caption = *caption;
  }
  const auto* placement = find_value<desc::Placement>(record, WindowCode::kPlacement);
  // A window must have a placement; its caption is optional and otherwise keeps the form's
  // default.
  if (placement == nullptr) malformed("the window " + record.name + " has no placement");
  form.window.area = to_pixels(*placement);
}

void apply_picture_box(const desc::Record& record, Control& control, Form& form) {
  if (const auto* placement = find_value<desc::Placement>(record, PictureBoxCode::kPlacement)) {
    control.area = to_pixels(*placement);
  }
  // Only the first picture box becomes the drawing surface, and only its user scale is read; later
  // boxes get just their area.
  if (form.surface != nullptr) return;
  form.surface = &control;
  if (const auto* scale = find_value<desc::ScaleValue>(record, PictureBoxCode::kUserScale)) {
    form.surface_scale = UserScale{scale->left, scale->top, scale->width, scale->height};
  }
}

void apply_image(const desc::Record& record, Control& control,
                 std::vector<PendingPicture>& pictures) {
  if (const auto* placement = find_value<desc::Placement>(record, ImageCode::kPlacement)) {
    control.area = to_pixels(*placement);
  }
  if (const auto* visible = find_value<std::uint8_t>(record, ImageCode::kVisible)) {
    // Any nonzero byte means visible; without the property, the control keeps its default
    // visibility.
    control.visible = *visible != 0;
  }
  if (const auto* picture = find_value<desc::JpegBytes>(record, ImageCode::kPicture)) {
    pictures.push_back(PendingPicture{&control, picture->bytes});
  }
}

}  // namespace

Form build_form(const desc::Description& description, Platform& platform) {
  const auto& records = description.records;
  // An empty description, or one whose first record is not a window, fails before any control is
  // made.
  if (records.empty() || records[0].type != ControlType::kWindow) {
    malformed("the first record is not a window");
  }
  Form form;
  std::vector<PendingPicture> pictures;
  for (std::size_t index = 0; index < records.size(); ++index) {
    const desc::Record& record = records[index];
    // Ids must run 0, 1, 2 and so on in record order, so a control's id is also its index in
    // form.controls.
    if (record.id != index) {
      malformed("record " + std::to_string(index) + " (" + record.name + ") has the id " +
                std::to_string(record.id));
    }
    auto control = std::make_unique<Control>();
    control->id = record.id;
    control->name = record.name;
    control->type = record.type;
    if (index > 0) {
      // A parent must come earlier, so it is already in form.controls; this also rules out a
      // control being its own parent or forming a cycle.
      if (record.parent < 0 || static_cast<std::size_t>(record.parent) >= index) {
        malformed(record.name + " has no parent before it");
      }
      control->parent = form.controls[static_cast<std::size_t>(record.parent)].get();
      // The stored pointers stay valid as form.controls grows, because each control lives in its
      // own unique_ptr.
      control->parent->children.push_back(control.get());
    }
    switch (record.type) {
      case ControlType::kWindow:
        if (index > 0) malformed(record.name + " is a second window");
        apply_window(record, form);
        break;
      case ControlType::kPictureBox:
        apply_picture_box(record, *control, form);
        break;
      case ControlType::kImage:
        apply_image(record, *control, pictures);
        break;
    }
    form.controls.push_back(std::move(control));
  }
  // Pictures are decoded only after every record has passed its checks, so a malformed description
  // costs no decoding.
  if (form.surface == nullptr) malformed("the window has no picture box");
  decode_pictures(pictures, platform);
  return form;
}

Form load_form(const WindowTableEntry& entry, Platform& platform) {
  using desc::kGuid1Offset, desc::kHeaderSize, desc::kLengthOffset;
  // A null pointer and a length below the header size are both rejected before any header byte is
  // read.
  if (entry.description == nullptr || entry.length < kHeaderSize) {
    malformed(Error{"the description is shorter than its header", entry.length});
  }
  const std::span<const std::uint8_t> bytes(entry.description, entry.length);
  // The length field is little-endian. Its top byte is widened first, so shifting it by 24 cannot
  // overflow int.
  const std::uint32_t stored_length = bytes[kLengthOffset] | bytes[kLengthOffset + 1] << 8 |
                                      bytes[kLengthOffset + 2] << 16 |
                                      static_cast<std::uint32_t>(bytes[kLengthOffset + 3]) << 24;
  // The stored length counts bytes from the length field's own offset to the end, so it must equal
  // the entry's length minus that offset.
  if (stored_length != entry.length - kLengthOffset) {
    malformed(Error{"the description length " + std::to_string(stored_length) +
                        " disagrees with the window table's " + std::to_string(entry.length),
                    kLengthOffset});
  }
  const Result<desc::Description> read = desc::read(bytes);
  if (!read.has_value()) malformed(read.error());
  // The GUID is compared only after the whole description has been read without error.
  if (read.value().guid1 != entry.guid) {
    malformed(Error{"GUID 1 differs from the window table's", kGuid1Offset});
  }
  return build_form(read.value(), platform);
}

}  // namespace runtime
