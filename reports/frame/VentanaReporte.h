#pragma once
// The frame of every report window of the attendance, hours, verification and production reports:
// the selection boxes stxt(n), the status box Combo1, the order box txtOrden, the additional-data
// boxes stxt(14) and stxt(15), the option checks (stored in REGISTRO), the navigation bar and the
// run with its cancel and close.
//
// How a report window uses it:
//   1. The body is window-free: a class with its Opciones (holding a SeleccionReporte plus the
//      report's own values) and bool imprimir(Opciones&), printing into kv::printer(). It calls
//      SeleccionReporte::filtrar on a kv::FiltroEmpleados (rights come with it), yields once per
//      row (QCoreApplication::processEvents) and stops at the next row once the printer's
//      Cancelado() is set, still ending the document with TerminaReporte.
//   2. The window derives from VentanaReporte. Its constructor passes a Definicion: program id,
//      report name, its boxes in panel order (index, role, caption, column for an interval box;
//      layoutM / layoutV name the indexes of the two common layouts), its order items, whether
//      the date boxes start on the current payroll period, how options are stored. Then it adds
//      its checks with opcion() (a REGISTRO key makes the check a stored option) or other
//      controls at lugarOpcion() through constructor(), and calls terminar() last, which lays out
//      the panel and loads the defaults, the period, the stored options and the additional data.
//   3. It implements imprimir(): seleccion() gives the panel's selection, the body runs (the
//      window picks one of two bodies by its options or the edition where the report has two),
//      devolver() shows the cleaned texts again. A window that keeps several settings in one
//      packed key gives empaquetar()/desempaquetar(); the key is read at load and written after
//      each run.
//   4. The program id goes into kv::reports::registrar; presets of other windows find the boxes
//      by their object names ("stxt(6)") once the window is built, so they win over the defaults.
// Print runs imprimir() with the bar showing only its cancel button; cancel sets the printer's
// flag; closing the window during a run sets it too, and the window closes once the run stopped.
#include "reports/frame/SeleccionReporte.h"

#include <QList>
#include <QPair>
#include <QWidget>

#include <map>
#include <memory>

class nCheck;
class nFrame;
class nLabel;
class nNavigation;
class nText;

namespace ui {
class Constructor;
}

namespace kv::reports {

class VentanaReporte : public QWidget {
    Q_OBJECT
public:
    struct Definicion {
        QString id;                 // program id and object name
        QString nombre;             // window title, the report chooser's item and the title's default
        CajasReporte cajas;         // in panel order
        QList<QPair<QString, int>> ordenes; // txtOrden's items and values; none: no order box
        bool estatus = true;        // Combo1 "Todos", "Vigentes", "Bajas"
        bool adicionales = true;    // stxt(14), stxt(15)
        bool periodo = false;       // the date boxes start on the current payroll period
        bool guardarAlCorrer = false; // checks stored after each run; otherwise when the window closes
        QString claveEmpaquetada;   // one REGISTRO key holding several settings
        QString seleccionCaption = QStringLiteral("Filtros del reporte :");
    };
    // The order items most reports offer.
    static QList<QPair<QString, int>> ordenesComunes();

    explicit VentanaReporte(Definicion d, QWidget* parent = nullptr);
    ~VentanaReporte() override;

    const Definicion& definicion() const { return m_def; }
    nText* stxt(int n) const;
    // The panel's selection, and the cleaned interval texts shown again.
    SeleccionReporte seleccion() const;
    void devolver(const SeleccionReporte& s);
    // Fills stxt(14) and stxt(15) from CATADIC1 and CATADIC2: a blank caption disables the box, no
    // setting row leaves it as it is.
    void CargaAdicionales();
    const PeriodoActual& periodo() const { return m_periodo; }
    bool enCurso() const;

    // 0 cancel, 2 print, 3 close.
    void nNavigation1_Click(int boton);

    nText* Combo1 = nullptr;
    nText* txtOrden = nullptr;
    nFrame* nFrame4 = nullptr; // the selection frame
    nFrame* nFrame5 = nullptr; // order, status and options
    nLabel* Label1 = nullptr;  // how to write intervals
    nNavigation* nNavigation1 = nullptr;

protected:
    // Between the frame's constructor and terminar(): the window's own controls.
    ui::Constructor& constructor();
    // A check in the options column; with a key its value is stored in REGISTRO.
    nCheck* opcion(const QString& nombre, const QString& caption, const QString& clave = QString());
    // Room of alto twips in the options column (inside nFrame5): x, y and width in twips.
    struct Lugar {
        int x, y, w;
    };
    Lugar lugarOpcion(int alto = 300);
    // Lays out the panel and loads the defaults; called once, last, by the window's constructor.
    void terminar();

    // The run of print.
    virtual void imprimir() = 0;
    // The packed key's settings.
    virtual QString empaquetar() const { return QString(); }
    virtual void desempaquetar(const QString&) {}

    void closeEvent(QCloseEvent* e) override;

private:
    void construirCajas();
    void cargarDefectos();
    void guardarOpciones();

    Definicion m_def;
    std::unique_ptr<ui::Constructor> m_b;
    std::map<int, nText*> m_stxt;
    QList<QPair<nCheck*, QString>> m_opciones;
    PeriodoActual m_periodo;
    int m_yCajas = 0, m_yOpciones = 0;
    bool m_cierrePendiente = false;
    bool m_terminado = false;
};

} // namespace kv::reports
