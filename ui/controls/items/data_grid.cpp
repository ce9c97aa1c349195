/*
 * Holds just the defaulted constructor, which adds no setup to the base's.
 */
#include "ui/controls/items/data_grid.h"

namespace ostrel::ui {

DataGrid::DataGrid() = default;

}  // namespace ostrel::ui
