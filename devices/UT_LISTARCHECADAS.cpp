/*
 * Turns a text file of fixed-width punches into a printed listing for one employee. Checadas reads
 * and filters the file, PorFecha groups the sorted result by day and Reporte lays the groups out
 * in columns on the printer. These three are static and need no window; the widget only gathers
 * the file, employee and dates and passes them on. The order matters, because the grouping relies
 * on the sorting done before it.
 */
#include "devices/UT_LISTARCHECADAS.h"

#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/sPrinter.h"
#include "core/ui/BarraListado.h"
#include "core/ui/Constructor.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>

namespace kv::devices {

QList<QDateTime> UT_LISTARCHECADAS::Checadas(const QString& archivo, long empleado, const QDate& del, const QDate& al, bool* ok)
{
    QFile f(archivo);
    if (ok) *ok = f.open(QIODevice::ReadOnly);
    if (!f.isOpen()) return {};
    // Remembers the date-times already taken, so a punch that appears twice in the file is listed
    // once.
    QSet<QDateTime> vistos;
    QList<QDateTime> out;
    while (!f.atEnd()) {
        // An item ends at a comma or a line end.
        for (const QByteArray& item : f.readLine().trimmed().split(',')) {
            if (item.startsWith('[')) continue;
            // One item may hold several records end to end: 46 characters give records at 0 and
            // 23. A tail shorter than 23 characters is ignored.
            for (int p = 0; p + 23 <= item.size(); p += 23) {
                const QByteArray r = item.mid(p, 23);
                if (r.trimmed().isEmpty()) break;
                // The first 8 characters are the employee number, padded or not: "00000042"
                // compares equal to 42. Text that is not a number reads as 0.
                if (r.left(8).toLong() != empleado) continue;
                // The fields after the number are day, month, two-digit year, hour, minute and
                // second. "00000042070524083015" followed by three more characters is employee 42
                // on 7 May 2024 at 08:30:15; those last three are not used. Years below 30 belong
                // to this century, so 29 is 2029 and 30 is 1930.
                const int yy = r.mid(12, 2).toInt();
                const QDate d(yy < 30 ? 2000 + yy : 1900 + yy, r.mid(10, 2).toInt(), r.mid(8, 2).toInt());
                const QTime t(r.mid(14, 2).toInt(), r.mid(16, 2).toInt(), r.mid(18, 2).toInt());
                // A damaged date or time drops that record alone, without a message, and reading
                // goes on with the next.
                if (!d.isValid() || !t.isValid() || d < del || d > al) continue;
                const QDateTime dt(d, t);
                if (vistos.contains(dt)) continue;
                vistos.insert(dt);
                out << dt;
            }
        }
    }
    // File order is not trusted to be chronological, and PorFecha needs equal dates to be
    // neighbours.
    std::sort(out.begin(), out.end());
    return out;
}

// Compares each punch only with the last group, so the input must be sorted; otherwise a date
// could appear in two groups. Past 100 times the date stays but further times are dropped.
QList<QPair<QDate, QList<QTime>>> UT_LISTARCHECADAS::PorFecha(const QList<QDateTime>& checadas)
{
    QList<QPair<QDate, QList<QTime>>> out;
    for (const QDateTime& c : checadas) {
        if (out.isEmpty() || out.last().first != c.date()) out.append({c.date(), {}});
        if (out.last().second.size() < 100) out.last().second << c.time();
    }
    return out;
}

bool UT_LISTARCHECADAS::Reporte(sPrinter& p, const QString& archivo, long empleado, const QString& nombre, const QDate& del,
                                const QDate& al)
{
    bool ok = false;
    // Dates in chronological order (a text sort of dd/MM/yyyy would mix the months).
    const QList<QDateTime> checadas = Checadas(archivo, empleado, del, al, &ok);
    // Tested before IniciaReporte, so a file that does not open starts no report. A readable file
    // without matching punches still prints its title and returns true.
    if (!ok) {
        kv::MsgBox(QStringLiteral("Ocurrió un error al tratar de abrir el archivo de checadas, por favor verifique"), kv::vbYesNo);
        return false;
    }
    const QString fmtFecha = QStringLiteral("dd/MM/yyyy");
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Registros empleado: ") + QString::number(empleado) + QLatin1Char(' ') + nombre + QStringLiteral(" Del: ")
             + del.toString(fmtFecha) + QStringLiteral(" al ") + al.toString(fmtFecha));
    p.AgregaEncabezado(QStringLiteral(" "));
    // A day's times run across the line in columns of 14: each column gets its heading.
    p.AgregaEncabezadoEn(QStringLiteral("Fecha             |Registro") + QStringLiteral("|Registro").repeated(6), {1, 20, 34, 48, 62, 76, 90, 104});
    for (const auto& [fecha, horas] : PorFecha(checadas)) {
        // Lets the click on cancel be handled, so that the test on the next line can see it. The
        // break still reaches TerminaReporte, which closes the report that was started.
        QCoreApplication::processEvents();
        if (p.Cancelado()) break;
        p.Imprime(fecha.toString(fmtFecha), 15, 1);
        int columna = 20;
        for (const QTime& h : horas) {
            // The seventh time goes at column 104 and moves the position to 118, so an eighth
            // starts a new line at column 20, with the date column left empty.
            if (columna > 104) {
                p.SaltoLinea();
                columna = 20;
            }
            p.Imprime(h.toString(QStringLiteral("HH:mm:ss")), 13, columna);
            columna += 14;
        }
        p.SaltoLinea();
    }
    p.TerminaReporte();
    return true;
}

UT_LISTARCHECADAS::UT_LISTARCHECADAS(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UT_LISTARCHECADAS"));
    setWindowTitle(QStringLiteral("Listado de asistencia desde archivo"));
    ui::Constructor b(this);
    Frame1 = b.marco(this, {"", "Listado de asistencia desde archivo"});
    const QList<nText*> campos = b.textos(Frame1, {{"", nText::ArchivoLeer, "Archivo", 1200},
                                                   {"", nText::Catalogos, "Empleado", 1200}});
    nLabel1 = b.etiqueta(Frame1, {});
    const QList<nText*> rango = b.textos(Frame1, {{"", nText::fecha, "Fecha del:", 1200}, {"", nText::fecha, "al:", 1200}});
    nText1[0] = campos[0];
    nText1[1] = campos[1];
    nText1[2] = rango[0];
    nText1[3] = rango[1];
    nText1[1]->setCatalogo(QStringLiteral("EMPLEADOS"));
    for (nText* t : nText1) t->setMinimumWidth(1200 / 15 + 110); // the caption and room for a date or a number
    // The catalogue field reports the employee's name through this signal, and the label keeps it
    // for the title of the listing.
    connect(nText1[1], &nText::Descripcion, this, [this](QString& d) { nLabel1->setCaption(d); });

    auto* fv = new QVBoxLayout(Frame1);
    fv->setContentsMargins(8, 24, 8, 8);
    fv->addWidget(nText1[0]);
    auto* emp = new QHBoxLayout;
    emp->addWidget(nText1[1]);
    emp->addWidget(nLabel1, 1);
    fv->addLayout(emp);
    auto* fechas = new QHBoxLayout;
    fechas->addWidget(nText1[2]);
    fechas->addWidget(nText1[3]);
    fechas->addStretch();
    fv->addLayout(fechas);

    nNavigation1 = new nNavigation(this);
    nNavigation1->setStyle(Print_Back);
    nNavigation1->setMinimumHeight(45);
    connect(nNavigation1, &nNavigation::Click, this, [this](int& b) { nNavigation1_Click(b); });
    auto* v = new QVBoxLayout(this);
    v->addWidget(Frame1);
    v->addStretch();
    v->addWidget(nNavigation1);

    // Proposes the file named in the FILE_OUT setting; the user can choose another.
    nText1[0]->setText(RutinasAsistencia::RegisterGet(QStringLiteral("FILE_OUT")).trimmed());
    const QDate hoy = QDate::currentDate();
    nText1[2]->setText(hoy);
    nText1[3]->setText(hoy);
    b.terminar();
}

UT_LISTARCHECADAS::~UT_LISTARCHECADAS() = default;

void UT_LISTARCHECADAS::nNavigation1_Click(int boton)
{
    // Shared by the two lambdas: listo fills it and the printing lambda uses it, so listo must run
    // first. Both hold references to locals and must not be kept after this method returns.
    long emp = 0;
    const auto listo = [&] {
        emp = RutinasAsistencia::lVal(nText1[1]->Text().toString());
        if (emp > 0) return true;
        kv::MsgBox(QStringLiteral("Seleccione el empleado."), kv::vbExclamation);
        return false;
    };
    ui::botonListado(
        this, nNavigation1, boton,
        [&] {
            QString nombre = nLabel1->Caption().trimmed();
            // The label is empty when the field has not reported a description, so the name is
            // then looked up by number.
            if (nombre.isEmpty()) nombre = RutinasAsistencia::EmpleadoNombre(emp);
            Reporte(kv::printer(), nText1[0]->Text().toString().trimmed(), emp, nombre, nText1[2]->Text().toDate(),
                    nText1[3]->Text().toDate());
        },
        listo);
}

void UT_LISTARCHECADAS::closeEvent(QCloseEvent* e)
{
    ui::cierraListado(this, nNavigation1, e);
}

} // namespace kv::devices
