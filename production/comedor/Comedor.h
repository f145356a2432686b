#pragma once
// What the canteen windows share: the concessionaire the signed-in user operates, the
// comma-joined key lists the catalogues keep in a text column, and the clock of the cash desk.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class nConnection;

namespace kv::production::comedor {

// Concessionaire keys are held as bytes by the windows that work for one concessionaire.
constexpr int kClaveMaxima = 255;
inline bool claveValida(qint64 clave) { return clave >= 1 && clave <= kClaveMaxima; }

struct Concesionario {
    bool encontrado = false;
    int clave = 0;
    QString nombre;
    QString impresora;
};

// The first active concessionaire whose user list holds the user; a key outside 1..255 never
// operates (the windows could not hold it).
Concesionario ConcesionarioUsuarios(nConnection& c, long usuario, const QString& modulo);
// The message a window shows before it closes when the user operates no concessionaire.
extern const QString kSinConcesionario;

// The whole numbers of a "1,3,7" list in order; elements that are not numbers are dropped.
QList<qint64> listaClaves(const QString& lista);
// The list text of keys: "3,1,7", empty for none.
QString uneClaves(const QList<qint64>& claves);
bool listaContiene(const QString& lista, qint64 clave);

// The cash desk's clock; tests replace it to cross midnight or repeat a second.
QDateTime ahora();
void setReloj(std::function<QDateTime()> reloj);

// Amounts as the canteen shows them: "#,##0.00".
QString importe(double v);
// A number as a grid cell or a text box holds it ("1,250.50" included).
double numeroDe(const QVariant& v);
// Rounded to cents, the way every amount is compared.
double centavos(double v);

} // namespace kv::production::comedor
