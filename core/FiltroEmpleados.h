#pragma once
// The one employee filter: the selection texts a user typed ("1,3,5-12"), the status and the
// grouper, always narrowed to the employees the session user may handle. Every list, picker,
// process and report of employees builds its condition here, so a restricted user gets the same
// employees on every path. Typed values reach the SQL only as bound values.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <initializer_list>

namespace kv {

class FiltroEmpleados {
public:
    // What narrows a user's employees.
    struct Derechos {
        Derechos(const QString& supervisor_ = QString(), const QString& nominas_ = QString(), long bloqueado_ = 0)
            : supervisor(supervisor_), nominas(nominas_), bloqueado(bloqueado_)
        {
        }
        // Supervisor condition on the employee file as the session user carries it (his cost
        // centres and departments, or the employees he supervises); empty for none.
        QString supervisor;
        // Payroll types the user is limited to, as a selection text; empty for all.
        QString nominas;
        // The employee the user may not modify; 0 for none.
        long bloqueado = 0;
        // The session user's: the supervisor condition the company setting TIPOPERMISOS picks,
        // his payroll filter and his blocked employee.
        static Derechos sesion();
        // A listing's: the session user's, except that the employee he may not modify is listed
        // (the block keeps him from being changed, not from being seen).
        static Derechos consulta();
        bool restringe() const;
    };
    enum Estatus { Todos = 0, Activos = 1, Bajas = 2 };
    // How the grouper reads NGRUPOS: the character at its number is "S"; or NGRUPOS holds an
    // "S" and the character at its number is not "N".
    enum ReglaGrupo { GrupoMarcado, GrupoNoExcluido };

    // alias prefixes the employee file's columns ("CE" gives CE.NTRAB).
    explicit FiltroEmpleados(const QString& alias = QString(), const Derechos& derechos = Derechos::sesion());

    // Adds a selection text on a column of the employee file and writes the cleaned text back.
    // A text with anything but digits, commas, dashes and blanks, or a malformed item, adds
    // nothing, leaves the text as typed and makes the filter invalid (the message in error()).
    bool seleccion(const QString& columna, QString& texto, const QString& caja = QString());
    // A window's selection box: its text (cleaned in place), the column and the box's caption.
    struct Caja {
        QString* texto;
        const char* columna;
        const char* nombre;
    };
    // Every box's selection in order; false at the first refused text (the message in error()).
    bool selecciones(std::initializer_list<Caja> cajas);
    void setEstatus(int estatus) { m_estatus = estatus; }
    void setAgrupador(int agrupador, ReglaGrupo regla = GrupoMarcado);
    // Narrows to one employee number.
    void setEmpleado(long empleado);

    bool valido() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }

    // The condition with "?" marks (empty when nothing narrows), and its values in order.
    QString condicion() const;
    QVariantList valores() const;
    // " WHERE " + condition, or nothing.
    QString where() const;
    // The condition with its values written in, for a statement that carries no bound values (a
    // copy between databases). Every value is a whole number: nothing typed reaches it as text.
    QString condicionEscrita() const;

    // Whether a selection text holds only digits, commas, dashes and blanks in well-formed items.
    static bool textoValido(const QString& texto);
    // Whether the number lies in one of the items of a well-formed selection text.
    static bool contiene(const QString& texto, qint64 numero);
    // The message for a refused selection text of a box.
    static QString mensaje(const QString& caja);
    // A selection kept in a setting, as its reader checks it when it reads it: empty when the
    // text is blank or a selection, else the message that names the setting and what it holds.
    static QString revisaGuardada(const QString& ajuste, const QString& texto);

private:
    struct Intervalo {
        qint64 de, a;
    };
    // The items of a selection text; false when malformed. The cleaned text writes each number
    // once ("00" is "0") and keeps a range a range ("0-0", "5-5").
    static bool leer(const QString& texto, QList<Intervalo>* items, QString* limpio);
    void agregar(const QString& columna, const QList<Intervalo>& items, QString& cond, QVariantList& vals) const;
    QString col(const QString& columna) const;
    void armar(QString& cond, QVariantList& vals) const;

    struct Parte {
        QString columna;
        QList<Intervalo> items;
    };
    QString m_alias;
    Derechos m_derechos;
    QList<Parte> m_partes;
    int m_estatus = Todos;
    int m_agrupador = 0;
    ReglaGrupo m_regla = GrupoMarcado;
    long m_empleado = 0;
    QString m_error;
};

} // namespace kv
