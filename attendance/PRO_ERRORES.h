#pragma once
// "Días con más de una incidencia.": the list of an employee's colliding days, shown modally
// after the user agrees to see it. The list itself is worked out in engine/DiasConflicto.
#include "engine/DiasConflicto.h"

#include <QDialog>
#include <array>

class nButton;
class nGrid;
class nLabel;

class PRO_ERRORES : public QDialog {
    Q_OBJECT
public:
    explicit PRO_ERRORES(QWidget* parent = nullptr);

    void cargar(const QList<DiasConflicto::Fila>& filas);
    // Asks "Existen días duplicados. ¿Desea verlos?" for a non-empty list and shows it on Yes.
    static void presentar(const QList<DiasConflicto::Fila>& filas);

    nLabel* lblCaption = nullptr;
    nGrid* nGrid1 = nullptr;
    std::array<nButton*, 2> nButton1{};
};
