#pragma once
// Settings of the lock by accumulated lateness: the switch, the fourteen cut-off periods with
// their maximum late arrivals, and the six exemption filters.
#include "attendance/BloqueoRetardos.h"

#include <QWidget>
#include <array>

class nCheck;
class nGrid;
class nNavigation;
class nText;

class ESP_BLOQUEOXRETARDOS : public QWidget {
    Q_OBJECT
public:
    // Grid columns.
    enum Columna { ColInicio = 1, ColFin = 2, ColMes = 3, ColMaximo = 4 };

    explicit ESP_BLOQUEOXRETARDOS(QWidget* parent = nullptr);

    void Registro_Leer();
    void Registro_Grabar();
    void Reporte();
    void nNavigation1_Click(int button);

    // What the window shows, as it would be saved.
    BloqueoRetardos::Ajustes ajustes() const;

    nCheck* nCheck1 = nullptr;
    nGrid* nGrid1 = nullptr;
    std::array<nText*, kv::PeriodosBloqueo::kFiltros> nText1{};
    nNavigation* nNavigation1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void modificado();
    bool m_leyendo = false;
    bool m_altoFijo = false; // the list's height fitted to its rows
};
