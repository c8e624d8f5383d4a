#include "viewer/quarvel_z5_icon.h"

// The images are kept as .xpm files, to be edited as pictures; they are C arrays as they stand.
#include "viewer/icon/engine-16x16-16-colours.xpm"
#include "viewer/icon/engine-32x32-16-colours.xpm"
#include "viewer/icon/engine-32x32-2-colours.xpm"

runtime::ProgramIcon quarvel_z5_icon() {
  return {engine_32x32_2_colours, {engine_32x32_16_colours, engine_16x16_16_colours}};
}
