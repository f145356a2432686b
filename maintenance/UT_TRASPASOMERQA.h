#pragma once
// "Leer productividad": a branch's productivity pulled from its own database into the
// pre-payroll's [PRODUCTIVIDAD], and one day of the branch's attendance pushed out to it.
// Borderless and modal; the work is kv::maintenance::TraspasoSucursal's.
#include "maintenance/TraspasoSucursal.h"

#include <QDialog>
#include <array>
#include <atomic>

class nButton;
class nGrid;
class nLabel;
class nTabStrip;
class nText;

class UT_TRASPASOMERQA : public QDialog {
    Q_OBJECT
public:
    // Tabs of nTabStrip1.
    static constexpr int TabProductividad = 1;
    static constexpr int TabAsistencia = 2;
    // ntext1 and nText2 by index.
    static constexpr int TxtServidor = 0, TxtBase = 1, TxtUsuario = 2, TxtPass = 3;
    static constexpr int TxtSucursal = 0, TxtPeriodo = 1, TxtFecha = 2;
    // Command1 by index.
    static constexpr int CmdGenerar = 0, CmdCerrar = 1;

    explicit UT_TRASPASOMERQA(QWidget* parent = nullptr);

    nLabel* lblCaption = nullptr;
    nTabStrip* nTabStrip1 = nullptr;
    std::array<nText*, 4> ntext1{};
    std::array<nText*, 3> nText2{};
    nLabel* lblSemana = nullptr;
    nGrid* nGrid1 = nullptr;
    nLabel* lblTotal = nullptr;
    nLabel* nLabel3 = nullptr;
    nLabel* nLabel4 = nullptr;
    std::array<nButton*, 2> Command1{};

    // The run button: a cancel request while a push runs; otherwise the current tab's work.
    void Command1_Click(int index);
    bool ejecutando() const { return m_ejecutando; }
    kv::maintenance::AjustesSucursal ajustes() const;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void muestraResumen(const kv::maintenance::ResumenProductividad& r);
    kv::maintenance::TraspasoSucursal m_traspaso;
    std::atomic<bool> m_cancelar{false};
    bool m_ejecutando = false;
};
