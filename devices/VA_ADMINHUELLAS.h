#pragma once
// Administration of the users and templates backed up from the clocks: delete them from the
// clocks and the database, copy them to another clock, send employees to a clock and
// synchronise the clocks of each kind.
#include "devices/cAdminHuellas.h"

#include <QDialog>

class QFrame;
class QTreeWidget;
class QTreeWidgetItem;
class nButton;
class nCheck;
class nLabel;
class nText;

namespace kv::devices {

class VA_ADMINHUELLAS : public QDialog {
    Q_OBJECT
public:
    explicit VA_ADMINHUELLAS(QWidget* parent = nullptr);

    enum Columna { ColReloj = 0, ColEmpleado = 1, ColNombre = 2, ColSeleccion = 3, ColClave = 4 };

    void CargaRelojes();
    void CargarRelojesCombo();
    // The buttons.
    void BorrarHuellas();
    void CopiarHuellas();
    void ExportarClaveyNombre();
    void SincronizarClick();
    void Todos();
    void Salir();
    // "Seleccionar NO VIGENTES (solo este reloj)" on the clock row at that index.
    void SeleccionarNoVigentes(int reloj);
    // The deletion option (one of the three boxes).
    int opcion() const;
    void setOpcion(int k);

    cAdminHuellas& admin() { return m_admin; }
    QTreeWidget* fg;
    nText* nText1;     // destination clock
    nCheck* nCheck1;   // back up automatically after copying
    nCheck* nCheck3;   // active employees only
    nCheck* nCheck2[3];
    nButton* nButton1[2];
    nButton* nSinc;
    nButton* nTodos;
    nButton* nButton3;
    nButton* nButton4;
    nButton* nButton2;

private:
    QList<cAdminHuellas::Fila> seleccionadas() const;
    const cAdminHuellas::Reloj* destino();
    void habilitar(bool on);
    void panel(const QString& texto);

    cAdminHuellas m_admin;
    QList<cAdminHuellas::Reloj> m_relojes;
    QFrame* framedel;
    nLabel* lblBorrando;
    nLabel* m_titulo;
    bool m_llenando = false;
};

} // namespace kv::devices
