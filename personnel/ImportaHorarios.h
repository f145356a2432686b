#pragma once
// The schedule and supervisor import of the edition-1 employee window: a workbook of weekly
// schedule codes and rest days, or of first supervisors by e-mail, read sheet by sheet. Every
// row is checked first (schedule code, rest days, employee and the user's reach over him) and
// the workbook is then written in one transaction, all of it or nothing.
#include <QDate>
#include <QList>
#include <QString>

class XlsxReader;

namespace kv::personnel {

// One schedule code of the import list (IMPTLIST): code, shift and the rest mask it carries.
struct HorarioImportado {
    QString codigo;
    long turno = 0;
    QString descanso;
};

// One supervisor of the import list (SUPLIST): user key, his name and e-mail.
struct SupervisorImportado {
    long clave = 0;
    QString nombre;
    QString correo;
};

// One change the import made, as its log shows it.
struct CambioImportado {
    long empleado = 0;
    QString nombre;
    QDate fecha;
    QString tipo;
    QString anterior;
    QString nuevo;
    QString usuario;
};

class ImportaHorarios {
public:
    enum Tipo { Horarios = 1, Supervisores = 2 };

    // The memo settings: entries split by "|", fields by ",".
    static QList<HorarioImportado> leeHorarios(const QString& memo);
    // Names come from the users cache, not from the setting.
    static QList<SupervisorImportado> leeSupervisores(const QString& memo);

    // 1 Monday .. 7 Sunday by the first three letters; 0 for anything else.
    static int getNumeroDia(const QString& dia);
    // "LUN, MIE" -> "SNSNNNN"; blank text -> empty mask; ok false when a part is no weekday.
    static QString mascaraDescanso(const QString& texto, bool* ok = nullptr);
    // "dd/mm/yyyy" with calendar roll-over; invalid when a part is missing or zero.
    static QDate fechaSemana(const QString& texto);

    long buscarHorario(const QString& codigo) const;
    QString codigoHorario(long turno) const;
    QString descansoHorario(long turno) const;
    long buscarSupervisor(const QString& correo) const;
    QString buscarNombreSupervisor(long clave) const;

    // Checks the workbook and, when every row is sound, writes it. False when nothing was
    // written (the reason was shown); cambios then is empty.
    bool Importar(const QString& ruta, QList<CambioImportado>& cambios);

    QList<HorarioImportado> horarios;
    QList<SupervisorImportado> supervisores;

private:
    struct Fila {
        int fila = 0;
        QString empleado, fecha, horario, descanso, correo;
        bool conHorario = false, conDescanso = false, conSupervisor = false;
        QString problema; // a cell read holds a formula whose value is not known
    };
    struct Hoja {
        QList<Fila> filas;
        bool conSupervisor = false;
    };
    bool leer(const QString& ruta, QList<Hoja>& hojas);
    static void leerHoja(const XlsxReader& x, Hoja& hoja);
    bool Validar(const QList<Hoja>& hojas);
    bool escribir(const QList<Hoja>& hojas, int tipo, QList<CambioImportado>& cambios);
    int filaHorario(const QString& codigo) const;
};

} // namespace kv::personnel
