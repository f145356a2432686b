#pragma once
// The employee window of supervisor-type users, arranged for schedule changes: identity, photo,
// shifts, supervisors, weekly rest days and their programming in reach; the other pages exist,
// are read and saved as loaded, out of reach. It reads and saves as the employee window does.
#include "personnel/VA_EMPLEADOS.h"

class VA_EMPLEADOS_CAMBIOHORARIO : public VA_EMPLEADOS {
    Q_OBJECT
public:
    explicit VA_EMPLEADOS_CAMBIOHORARIO(QWidget* parent = nullptr) : VA_EMPLEADOS(CambioHorario, parent) {}
};
