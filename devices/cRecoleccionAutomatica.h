#pragma once
// The console's automatic collection: fixed times of day or a fixed interval, checked on a
// one-second tick. No dialog is shown on this path, so it runs unattended.
#include <QDateTime>
#include <QStringList>
#include <QTime>
#include <QVector>
#include <functional>

namespace kv::devices {

class cRecoleccionAutomatica {
public:
    bool m_bModoAutomatico = false;
    int m_iTipoLectura = 0;            // 0 fixed times, 1 interval
    QString m_sHoras;                  // BATCH_MIN as typed
    QVector<QTime> m_dtHoras;          // 101 entries; an invalid time is an empty entry
    QTime m_dtUltimaRecoleccion;       // time of day of the last automatic start; invalid = none
    bool m_bRecolectando = false;
    bool m_bRespaldarySincronizar = false;
    bool m_bSoloActual = false;        // RECOLECTHOY
    int m_iIntervalo = 0;              // seconds

    cRecoleccionAutomatica();

    // Reads BATCH_MIN, TIPOLECTURA, RESPYSINC, INTERVALOS and RECOLECTHOY.
    void Cargar();
    // Fixed times of a comma-separated text: each item trimmed, then "HH:mm". Items that are not
    // a time are returned in malos (and leave their entry empty).
    static QVector<QTime> ParseHoras(const QString& texto, QStringList* malos = nullptr);
    // "Aceptar" of the settings frame; false (with its message) when nothing was stored.
    bool Aceptar(bool horasFijas, const QString& horas, const QString& intervalo, bool respaldarySincronizar, bool soloActual);
    void Iniciar();
    void Detener();
    QString etiqueta() const;

    // One tick of the timer: true when a collection is to start now. ocupado = a console command
    // holds a clock connection.
    bool Debe(const QTime& now, bool ocupado);
    // One tick that, when due, runs the automatic sequence through the given steps.
    bool Tick(const QTime& now, bool ocupado);

    std::function<void()> respaldarHuellas; // console command 6, unattended
    std::function<bool()> sincronizar;      // fingerprint synchronisation of the clocks
    std::function<void()> recolectar;       // console command 9: collect all clocks
};

} // namespace kv::devices
