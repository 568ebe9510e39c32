#pragma once
// The object transforms of a draw in the shader constants, relative to the camera ("ViewMatrix"
// of "ObjMatrix", with the velocities of "ObjVel"), and the technique names the shader files
// store their programs under: the decimal digits of a material key's values.
#include <initializer_list>

#include "engine/core/string.h"
#include "engine/math/matrix.h"

namespace Ko {
struct AnimatedSkeleton;

// The placement of what is drawn: rotation in floats, position in doubles.
extern MatrixM ObjMatrix;

// One matrix; the object's placement becomes ObjMatrix and it moves only with the camera.
void SetMatrix(const Matrix &matrix);
// One matrix, its translation taken relative to the camera in double precision; ObjMatrix and
// the velocities stay.
void SetMatrix(const MatrixM &matrix);
// One matrix: the view itself (the object at the origin).
void SetMatrix();
// The root and the first 255 bones; their velocities too while the velocity stage draws.
void SetSkinMatrices(const AnimatedSkeleton &skeleton);

// The decimal texts of the numbers in order, without separators (a negative one keeps its
// "-"). The families use 1, 2, 3, 4, 5, 12, 13 or 23 numbers.
String8 ShaderNameOf(const Char8 *prefix, std::initializer_list<Int> numbers);
template <typename... N> String8 ShaderName(N... numbers) {
  constexpr size_t n = sizeof...(N);
  static_assert(n == 1 || n == 2 || n == 3 || n == 4 || n == 5 || n == 12 || n == 13 || n == 23,
                "no technique family takes that many numbers");
  return ShaderNameOf("", {Int(numbers)...});
}
// The solid and the soft fur techniques.
inline String8 ShaderNameBase(Int a, Int b, Int c) { return ShaderNameOf("Base", {a, b, c}); }
inline String8 ShaderNameSoft(Int a, Int b, Int c) { return ShaderNameOf("Soft", {a, b, c}); }
}  // namespace Ko
