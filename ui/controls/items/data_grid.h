#pragma once
// The data grid: an items control without behaviour of its own, present so that the
// theme's grid styles and header template have their target type. Its rows and column
// headers (`DataGridRow`, `DataGridColumnHeader`) are registrations in ui/controls/text.

#include "ui/controls/items/items_control.h"

namespace ostrel::ui {

class DataGrid : public ItemsControl {
  OSTREL_KLASSE(DataGrid, ItemsControl)

 public:
  DataGrid();
};

}  // namespace ostrel::ui
