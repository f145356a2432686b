/*
 * Reads a text file of punches and shows those of one employee between two dates as a grid with
 * one row per date. The static Revisar() does the parsing without touching the window, and
 * nButton1_Click() feeds it the fields and copies its rows into the grid. The constructor restores
 * the last file and employee and proposes the dates of the current period; closeEvent() stores the
 * file and employee again for the next opening.
 */
#include "devices/AU_ARCHIVO.h"

#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/tCatPeriodos.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kv::devices {

namespace {
// Two-digit years as the platform builds dates: 00-29 in the 2000s, 30-99 in the 1900s.
QDate fechaArchivo(const QString& yy, const QString& mm, const QString& dd)
{
    bool ok1 = false, ok2 = false, ok3 = false;
    const int y = yy.toInt(&ok1), m = mm.toInt(&ok2), d = dd.toInt(&ok3);
    // Non-numeric text gives a null date, and a month such as 13 an invalid one, so the caller
    // rejects both with isValid().
    if (!ok1 || !ok2 || !ok3) return QDate();
    return QDate(y < 30 ? 2000 + y : 1900 + y, m, d);
}
} // namespace

QList<QStringList> AU_ARCHIVO::Revisar(const QString& archivo, long empleado, const QDate& del, const QDate& al, bool* ok)
{
    QList<QStringList> filas;
    QFile f(archivo);
    // An empty list alone does not tell a failed open from a file without matches; ok does, and it
    // may be null when the caller does not care.
    if (ok) *ok = f.open(QIODevice::ReadOnly | QIODevice::Text);
    if (!f.isOpen()) return filas;
    QDate ultima;
    while (!f.atEnd()) {
        // Latin-1 turns each byte into one character, so the fixed positions below match the byte
        // positions in the line.
        const QString linea = QString::fromLatin1(f.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
        // Eleven fixed characters come before the employee number, so a usable line has at least
        // twelve. For example, "2403150805E00123" is 15 March 2024, 08:05, kind E, employee 123.
        if (linea.size() < 12) continue;
        bool esNumero = false;
        const long emp = linea.mid(11).trimmed().toLong(&esNumero);
        // The number is compared by value, so leading zeros in the file do not matter.
        if (!esNumero || emp != empleado) continue;
        const QDate d = fechaArchivo(linea.mid(0, 2), linea.mid(2, 2), linea.mid(4, 2));
        const QTime t(linea.mid(6, 2).toInt(), linea.mid(8, 2).toInt());
        if (!d.isValid() || !t.isValid() || d < del || d > al) continue;
        // ultima moves only when a row is added. With punches dated 15, 16 and 15 in that order,
        // the third lands in the row of the 16th.
        if (filas.isEmpty() || d > ultima) {
            filas << QStringList{RutinasAsistencia::Date2Str(d, 14)};
            ultima = d;
        }
        filas.last() << (linea.at(10) == QLatin1Char('E') ? QStringLiteral("E ") : QStringLiteral("S ")) + t.toString(QStringLiteral("HH:mm"));
    }
    return filas;
}

AU_ARCHIVO::AU_ARCHIVO(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AU_ARCHIVO"));
    setWindowTitle(QStringLiteral("Revisión de archivo"));
    ui::Constructor b(this);
    const QList<nText*> campos = b.textos(this, {{"", nText::ArchivoLeer, "Archivo", 1500},
                                                 {"", nText::Catalogos, "Empleado", 1500},
                                                 {"", nText::fecha, "Fecha de inicio", 1500},
                                                 {"", nText::fecha, "Fecha final", 1500}});
    // The fields were created in screen order, file first, while nText1 holds the employee at 0
    // and the file at 1.
    nText1[1] = campos[0];
    nText1[0] = campos[1];
    nText1[0]->setCatalogo(QStringLiteral("EMPLEADOS"));
    txtFecha[0] = nullptr;
    txtFecha[1] = campos[2];
    txtFecha[2] = campos[3];
    nButton1 = b.boton(this, {"", "Buscar"});
    connect(nButton1, &nButton::Click, this, &AU_ARCHIVO::nButton1_Click);
    nGrid1 = b.rejilla(this, QString(), 0, 0, 0, 0);
    nGrid1->setCols(6);
    const QStringList cabeza{QStringLiteral("Fecha"), QStringLiteral("Mov 1"), QStringLiteral("Mov 2"), QStringLiteral("Mov 3"),
                             QStringLiteral("Mov 4"), QStringLiteral("Mov 5")};
    for (int c = 0; c < cabeza.size(); ++c) nGrid1->setColHeader(c + 1, cabeza.at(c));
    nGrid1->setRows(0);
    nGrid1->setAllowEdit(false);
    nNavigation1 = new nNavigation(this);
    // Button 3 goes through close(), so closeEvent() runs and the file and employee are saved.
    connect(nNavigation1, &nNavigation::Click, this, [this](int& b) {
        if (b == 3) close();
    });

    auto* v = new QVBoxLayout(this);
    v->addWidget(nText1[1]);
    v->addWidget(nText1[0]);
    auto* fechas = new QHBoxLayout;
    fechas->addWidget(txtFecha[1]);
    fechas->addWidget(txtFecha[2]);
    fechas->addWidget(nButton1);
    v->addLayout(fechas);
    v->addWidget(nGrid1, 1);
    v->addWidget(nNavigation1);
    b.terminar();

    // The last file and employee, and the user's current period.
    nText1[1]->setText(RutinasAsistencia::RegisterGet(QStringLiteral("AU_ARCHIVO")).trimmed());
    const long emp = RutinasAsistencia::lVal(RutinasAsistencia::RegisterGet(QStringLiteral("AU_ARCHEMP")));
    if (emp > 0) nText1[0]->setText(qlonglong(emp));
    QDate del = QDate::currentDate(), al = del;
    const int tipo = RutinasAsistencia::NOMINAPROCESO_ACTUAL();
    tCatPeriodos periodos;
    // The tests run left to right: the period is looked up only for a payroll type above zero, and
    // its dates are taken only if the start is valid. Otherwise both fields stay at today.
    if (tipo > 0 && periodos.Buscar(tipo, Usuario().NOMINA_IPNO(tipo)) && periodos.IPFECI().isValid()) {
        del = periodos.IPFECI();
        al = periodos.IPFECF();
    }
    txtFecha[1]->setText(del);
    txtFecha[2]->setText(al);
}

AU_ARCHIVO::~AU_ARCHIVO() = default;

void AU_ARCHIVO::nButton1_Click()
{
    bool ok = false;
    const long emp = RutinasAsistencia::lVal(nText1[0]->Text().toString());
    const QList<QStringList> filas = Revisar(nText1[1]->Text().toString().trimmed(), emp, txtFecha[1]->Text().toDate(),
                                             txtFecha[2]->Text().toDate(), &ok);
    // Checked before the grid is touched, so a failed open leaves the previous result on screen.
    if (!ok) {
        kv::MsgBox(QStringLiteral("No se pudo abrir el archivo."), kv::vbExclamation);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    nGrid1->setReDraw(false);
    nGrid1->Clear();
    int columnas = 6;
    // The widest row sets the column count, with six as the minimum. A date with seven punches has
    // eight cells, so columns 7 and 8 are added with the headings "Mov 6" and "Mov 7".
    for (const QStringList& f : filas) columnas = qMax(columnas, int(f.size()));
    nGrid1->setCols(columnas);
    for (int c = 7; c <= columnas; ++c) nGrid1->setColHeader(c, QStringLiteral("Mov %1").arg(c - 1));
    nGrid1->setRows(long(filas.size()));
    // The lists count from 0 and the grid cells from 1, hence the +1 on both indexes.
    for (int r = 0; r < filas.size(); ++r)
        for (int c = 0; c < filas.at(r).size(); ++c) nGrid1->setTextMatrix(r + 1, c + 1, filas.at(r).at(c));
    nGrid1->setReDraw(true);
    QApplication::restoreOverrideCursor();
}

void AU_ARCHIVO::closeEvent(QCloseEvent* e)
{
    RutinasAsistencia::RegisterPut(QStringLiteral("AU_ARCHIVO"), nText1[1]->Text().toString().trimmed());
    RutinasAsistencia::RegisterPut(QStringLiteral("AU_ARCHEMP"), QString::number(RutinasAsistencia::lVal(nText1[0]->Text().toString())));
    e->accept();
    mEngine::Terminar(this);
}

} // namespace kv::devices
