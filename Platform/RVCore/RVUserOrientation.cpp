#include "RVCore/RVUserOrientation.h"

#include <QRectF>

#include <algorithm>
#include <array>

namespace {
// EXIF orientations as 2×2 matrices {a, b, c, d}: x' = a x + b y, y' = c x + d y (y down).
using Matrix = std::array<int, 4>;
constexpr std::array<Matrix, 8> kOrientationMatrices{{
    {1, 0, 0, 1}, {-1, 0, 0, 1}, {-1, 0, 0, -1}, {1, 0, 0, -1},
    {0, 1, 1, 0}, {0, -1, 1, 0}, {0, -1, -1, 0}, {0, 1, -1, 0},
}};

const Matrix& matrix(int orientation) { return kOrientationMatrices[std::clamp(orientation, 1, 8) - 1]; }
} // namespace

namespace RVUserOrientation {

int compose(int current, int operation)
{
    const Matrix& a = matrix(operation);
    const Matrix& b = matrix(current);
    const Matrix m{a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3], a[2] * b[0] + a[3] * b[2], a[2] * b[1] + a[3] * b[3]};
    for (int i = 0; i < 8; ++i)
        if (kOrientationMatrices[i] == m)
            return i + 1;
    return 1;
}

QTransform transform(int orientation, const QSizeF& upright)
{
    const Matrix& m = matrix(orientation);
    const QTransform linear(m[0], m[2], m[1], m[3], 0, 0);
    const QPointF origin = linear.mapRect(QRectF(QPointF(0, 0), upright)).topLeft();
    return linear * QTransform::fromTranslate(-origin.x(), -origin.y());
}

QSizeF uprightSize(int orientation, const QSizeF& turned)
{
    return orientation >= 5 && orientation <= 8 ? turned.transposed() : turned;
}

QPointF uprightRelativePoint(int orientation, QPointF turned)
{
    // The matrices are orthogonal: the inverse is the transpose, about the centre.
    const Matrix& m = matrix(orientation);
    const double x = turned.x() - 0.5, y = turned.y() - 0.5;
    return {m[0] * x + m[2] * y + 0.5, m[1] * x + m[3] * y + 0.5};
}

} // namespace RVUserOrientation
