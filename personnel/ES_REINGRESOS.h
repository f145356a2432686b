#pragma once
// The daily rehire and termination window: date, minimum wage, whether to write the movements
// into the payroll databases, and the employee selection; the run is Reingresos::Proceso.
#include "personnel/Reingresos.h"

#include <QWidget>
#include <array>

class nCheck;
class nFrame;
class nLabel;
class nNavigation;
class nText;

namespace kv::personnel {

class ES_REINGRESOS : public QWidget {
    Q_OBJECT
public:
    explicit ES_REINGRESOS(QWidget* parent = nullptr);

    // The window's choices as the run takes them.
    Reingresos::Proceso::Opciones opciones() const;
    // Runs the process and writes the cleaned selections back to the boxes.
    Reingresos::Proceso::Fin Reporte();
    void nNavigation1_Click(int button);

    std::array<nText*, 2> nText1{};
    nCheck* nCheck1 = nullptr;
    nCheck* nCheck2 = nullptr;
    std::array<nText*, 6> stxt{}; // "Nómina:" .. "Puesto :"
    nLabel* nLabel1 = nullptr;
    nFrame* nFrame8 = nullptr;
    nFrame* nFrame4 = nullptr;
    nNavigation* nNavigation1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_cancelar = false;
    QList<EmpresasNomina::Empresa> m_empresas; // loaded when the window opens
};

} // namespace kv::personnel
