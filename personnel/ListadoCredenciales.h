#pragma once
// The card-print log listing without its window: the date ranges, the read of
// [Auditoria Impresion de Credenciales] and the two-column report (reprints beside test prints).
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace kv::personnel {

class ListadoCredenciales {
public:
    enum Rango { Todas = 1, Hoy, MesActual, AnioActual, MesAnterior, AnioAnterior, DosSemanas, TreintaDias, TresMeses,
                 SeisMeses, DoceMeses, Personalizar };
    enum Motivo { TodosMotivos = 1, Reposicion, Pruebas };
    static QStringList rangos();

    // Days of a month; February has 29 in a leap working year.
    static int DiasDelMes(int mes, bool bisiesto);
    // The dates a range entry sets (Personalizar leaves them alone) and its page-header caption.
    static void Rango(int entrada, const QDate& hoy, bool bisiesto, QDate& del, QDate& al, QString& caption);

    struct Opciones {
        int rango = TreintaDias;
        QDate del, al;
        QString caption;
        QString empleados, nominas, cctos, deptos; // selection texts, written back cleaned
        bool vigentes = false;
        int motivo = TodosMotivos;
        bool alfabetico = false;
    };

    struct Entrada {
        QDateTime fecha;
        long credencial = 0;
        int usuario = 0;
    };
    struct Renglon {
        bool inicio = false; // the first line of an employee's block
        long empleado = 0;
        QString nombre;
        bool conReposicion = false, conPrueba = false;
        Entrada reposicion, prueba;
    };
    // Places the log rows, in statement order, on lines: each employee's block starts on a fresh
    // line in both columns.
    struct Fila {
        long empleado = 0;
        QString nombre;
        int motivo = 0;
        Entrada e;
    };
    static QList<Renglon> acomoda(const QList<Fila>& filas);

    // Reads and prints. False when a selection was refused or nothing was found (with its message).
    bool imprimir(Opciones& o, const QDate& hoy = QDate::currentDate());
    const QList<Renglon>& renglones() const { return m_renglones; }

private:
    QList<Renglon> m_renglones;
};

} // namespace kv::personnel
