#pragma once
// The frame of the modal maintenance windows (repair, transfer, backup, restore, year split):
// caption and dragging, the two-column progress log with the elapsed time, the start / close
// pair, the connected-users panel that refuses to start while other workstations are connected,
// the closing of every other window before the work (the backup asks first), and the connection watch turned off while
// the work runs. A window places its own controls around the frame's and gives its work
// in Trabajo().
#include "maintenance/BitacoraMantenimiento.h"

#include <QDialog>
#include <QElapsedTimer>
#include <array>
#include <atomic>

class ctl_Usuarios;
class nButton;
class nGrid;
class nLabel;

namespace ui {
class Constructor;
}

namespace kv::maintenance {

class VentanaMantenimiento : public QDialog {
    Q_OBJECT
public:
    // Buttons of the pair.
    static constexpr int kIniciar = 0;
    static constexpr int kCerrar = 1;

    // What the log's routines write (the window's own flavour).
    BitacoraMantenimiento& bitacora() { return m_bitacora; }
    void AgregaInfo(const QString& texto, qint64 total);
    void AgregaInfo(const QString& texto, const QString& segundo);
    void ActualizaInfo();
    void TerminaInfo();

    // Closes every other program window but the ones that always stay and this window's own.
    void CierraTodasLasFormas();
    // The titles of the windows CierraTodasLasFormas would close.
    QStringList PorCerrar() const;

    // The start button: refused while other workstations are connected; otherwise the work runs
    // with the watch off and the buttons disabled. False when refused or the work failed.
    bool Iniciar();
    // The close button: a cancel request while a cancellable work runs; otherwise the window closes.
    void Cerrar();

    bool ocupado() const { return m_ocupado; }
    bool cancelado() const { return m_cancelar.load(); }
    // For the engine's copy loops.
    const std::atomic<bool>* banderaCancelar() const { return &m_cancelar; }
    QString tiempo() const;

    nLabel* lblCaption = nullptr;
    nGrid* nGrid1 = nullptr;
    nLabel* TimeCount = nullptr;
    std::array<nButton*, 2> nButton1{};
    ctl_Usuarios* ctl_Usuarios1 = nullptr;

protected:
    VentanaMantenimiento(const QString& nombre, EstiloBitacora estilo, QWidget* parent = nullptr);

    // The frame's controls, placed in twips by the window.
    void ponCaption(ui::Constructor& b, const QString& texto, int x, int y, int w, int h = 300);
    void ponBitacora(ui::Constructor& b, int x, int y, int w, int h, const QString& titulo1, int ancho1,
                     const QString& titulo2, int ancho2);
    void ponTiempo(ui::Constructor& b, int x, int y, int w);
    // The start / close pair; nombre is the array's name ("nButton1", or "Command1" in the backup
    // and the restore); the captions are the window's own, with their access keys.
    void ponBotones(ui::Constructor& b, int x, int y, int w, const QString& nombre = QStringLiteral("nButton1"),
                    const QString& iniciar = QStringLiteral("Iniciar"), const QString& cerrar = QStringLiteral("Cerrar"));
    // The connected-users panel, monitoring from now on (a failure of the panel only hides it).
    void ponUsuarios(int x, int y, int w, int h);
    // Ends the building: captions fitted, border painted, dragging installed.
    void terminar(ui::Constructor& b);

    // The window's work, reporting through the log. False when it failed or was cancelled.
    virtual bool Trabajo() = 0;
    // Whether the work closes the other windows first (the transfer leaves them open).
    virtual bool cierraOtras() const { return true; }
    // Asked with the windows the work would close (never with none); false starts nothing and
    // closes nothing. The backup asks its user; the others close them as part of their work.
    virtual bool confirmaCierre(const QStringList& ventanas) { Q_UNUSED(ventanas); return true; }
    // Whether the close button stays enabled during the work to cancel it (the transfer).
    virtual bool cancelable() const { return false; }
    // Whether a work that failed or was cancelled gives the start button back (the transfer).
    virtual bool reiniciable() const { return false; }
    // Whether every work gives the start button back, to run again with other data (the
    // renumbering windows).
    virtual bool repetible() const { return false; }

    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    BitacoraMantenimiento m_bitacora;
    QElapsedTimer m_inicio;
    std::atomic<bool> m_cancelar{false};
    bool m_ocupado = false;
};

// Turns the main window's connection watch off for its lifetime and gives back what it found, on
// every way out.
class SuspendeVigilancia {
public:
    SuspendeVigilancia();
    ~SuspendeVigilancia();
    SuspendeVigilancia(const SuspendeVigilancia&) = delete;
    SuspendeVigilancia& operator=(const SuspendeVigilancia&) = delete;

private:
    bool m_antes;
};

// The hand-over of the company connection: closes the connection control that owns it, points it
// at another database (the file on SQLite, the database name on PostgreSQL; empty keeps the
// current one), reopens it shared or exclusive, and makes it the company connection again. False,
// with error set, when there is no such control or it does not open.
bool ReconectaEmpresa(const QString& base, bool exclusiva, QString& error);
// Closes the company connection for work that needs the database free; the control keeps its
// settings for ReconectaEmpresa.
void SueltaEmpresa();

} // namespace kv::maintenance
