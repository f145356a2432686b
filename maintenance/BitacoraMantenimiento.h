#pragma once
// The window-free half of the maintenance windows' frame: the two-column progress log with its
// step counters, the elapsed-time text, which windows survive the closing of the others, and the
// refusal to start while other workstations are connected.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kv::maintenance {

// The maintenance windows, each with its own way of writing the log.
enum class EstiloBitacora {
    Reparar,   // text and total as given; every 101st step rewrites "done/total"
    Traspasa,  // "Traspasando: " + TABLE; also resets the tick count and refreshes the time
    ExpYear,   // text and total as given; no steps
    Respaldo,  // two texts as given; counters reset, the total is the caller's
    Recupera,  // two texts as given; no counters, the row is not selected
};

class BitacoraMantenimiento {
public:
    struct Renglon {
        QString texto;
        QString registros;
    };
    // Told when a row is added (nuevo) or its second column rewritten; the window shows it there.
    std::function<void(int fila, bool nuevo)> alCambiar;

    explicit BitacoraMantenimiento(EstiloBitacora estilo = EstiloBitacora::Reparar) : m_estilo(estilo) {}

    EstiloBitacora estilo() const { return m_estilo; }
    void Limpiar();
    // A new row (rows count from 1): the text (a table name in the transfer) and the total.
    void AgregaInfo(const QString& texto, qint64 total);
    // The backup's and the restore's two texts.
    void AgregaInfo(const QString& texto, const QString& segundo);
    // One step of the current row; true when the row was rewritten (every 101st step).
    bool ActualizaInfo();
    // The current row shows its total.
    void TerminaInfo();

    // The backup sets the current total itself.
    void setTotal(qint64 total) { m_total = total; }
    qint64 total() const { return m_total; }
    qint64 hechos() const { return m_hechos; }
    int filas() const { return int(m_renglones.size()); }
    const Renglon& renglon(int fila) const { return m_renglones.at(fila - 1); }
    const QList<Renglon>& renglones() const { return m_renglones; }

    // Steps between two refreshes of a row: the row is rewritten when the count passes it.
    static constexpr int kPasosPorRefresco = 100;

private:
    void cambio(bool nuevo);

    EstiloBitacora m_estilo;
    QList<Renglon> m_renglones;
    qint64 m_total = 0;
    qint64 m_hechos = 0;
    int m_ticks = 0;
};

// "Tiempo " and the seconds as hh:mm:ss (hours go past 24 rather than wrap).
QString TextoTiempo(qint64 segundos);

// Whether the closing of the other windows leaves this one open: the main window, the
// quick-access strip, the help panel, the home window, any window whose name holds "LOGIN", and
// the ones the calling window keeps (itself among them).
bool QuedaAbierta(const QString& nombreVentana, const QStringList& propias);

// The windows each maintenance window keeps open besides the common ones, itself first.
QStringList VentanasPropias(const QString& ventana);

// The warning when other workstations are connected (empty when none is): the work may not start.
QString AvisoUsuariosConectados(int usuarios);

} // namespace kv::maintenance
