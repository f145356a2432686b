#pragma once
// Punch generation for a list of employees kept in [EMPLEADOS GENERA]: an entry and an exit per
// working day at random times around a 09:00 to 18:30 day, each placed by the attendance
// engine's punch placement exactly as a clock punch.
#include "core/Globales.h"

#include <QDate>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <functional>
#include <optional>

namespace kv::maintenance {

class GeneraChecadas {
public:
    // One listed employee with his windows in minutes (the list's columns).
    struct Fila {
        long ntrab = 0;
        QString nombre;
        int entAntes = 0, entDespues = 0, entRet = 0;
        int salAntes = 0, salDespues = 0, salRet = 0;
        QDate alta, baja; // invalid when the employee file holds none
    };

    // The list in employee order, narrowed to the employees the user may handle; a number the
    // employee file lacks comes without a name.
    static QList<Fila> cargar();
    // Name, hire and termination date of an employee; false when he is not in the employee file.
    static bool empleado(long ntrab, Fila* f);
    // Saves a row's number and six windows: updates the row stored under guardado (its number as
    // read, 0 for a row not stored yet: the row's own number), or inserts it.
    static bool guardar(const Fila& f, long guardado = 0);
    static bool borrar(long ntrab);

    // The messages of the punch placement go to the log box.
    explicit GeneraChecadas(Globales::LogBox* log = nullptr);

    // A whole number from 1 to n.
    int random1(int n);
    // Tests seed the source to repeat a run; it draws from the system's otherwise.
    void semilla(quint32 s) { m_azar = QRandomGenerator(s); }

    // Generates from ini to fin, both included; the windows of the first row serve every row.
    // False (and nothing done) when a date is missing or the range is reversed.
    bool generar(const QList<Fila>& filas, const QDate& ini, const QDate& fin);

    // A beep of the workstation (tests count them).
    std::function<void()> pitido;
    // Punches placed by the last run (entries and exits, second exits included).
    long colocadas() const { return m_colocadas; }

private:
    bool limpiaDia(long emp, const QDate& d);
    Globales::LogBox* m_log;
    std::optional<QRandomGenerator> m_azar;
    long m_colocadas = 0;
};

} // namespace kv::maintenance
