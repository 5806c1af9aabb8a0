// The instruction set of the virtual machine.
//
// An instruction is a 32-bit word in one of three layouts:
//
//     bits  31..24   23..15   14..6    5..0
//   iABC     A(8)     B(9)     C(9)    op(6)
//   iABx     A(8)     Bx(18, unsigned) op(6)
//   iAsBx    A(8)     sBx(18, Bx - 131071)  op(6)
//
// A names a register. B and C name registers, counts or, as "RK" operands, either register x
// (x < 250) or constant x - 250 (x >= 250). Bx indexes the constants or the nested prototypes;
// sBx is a jump offset counted from the instruction after the jump.
//
// Semantics (R = register, K = constant, RK as above, U = upvalue, G = the closure's globals):
//   MOVE      A B     R(A) := R(B)
//   LOADK     A Bx    R(A) := K(Bx)
//   LOADBOOL  A B C   R(A) := (B != 0); if C != 0 skip the next instruction
//   LOADNIL   A B     R(A) .. R(B) := nil
//   GETUPVAL  A B     R(A) := U(B)
//   GETGLOBAL A Bx    R(A) := G[K(Bx)]
//   GETTABLE  A B C   R(A) := R(B)[RK(C)]
//   SETGLOBAL A Bx    G[K(Bx)] := R(A)
//   SETUPVAL  A B     U(B) := R(A)
//   SETTABLE  A B C   R(A)[RK(B)] := RK(C)
//   NEWTABLE  A B C   R(A) := {} with fb_to_int(B) array slots and 2^(C-1) hash nodes (C = 0: none)
//   SELF      A B C   R(A+1) := R(B); R(A) := R(B)[RK(C)]
//   ADD SUB MUL DIV BAND BOR SHL SHR POW   A B C   R(A) := RK(B) op RK(C)
//   UNM       A B     R(A) := -R(B)
//   NOT       A B     R(A) := not R(B)
//   CONCAT    A B C   R(A) := R(B) .. ... .. R(C)
//   JMP       sBx     pc += sBx
//   EQ LT LE  A B C   if (RK(B) op RK(C)) != A then skip the next instruction, else run it
//   TEST      A B C   if truth(R(B)) == C then R(A) := R(B) and run the next instruction,
//                     else skip it
//     (EQ, LT, LE and TEST are always followed by a JMP.)
//   CALL      A B C   R(A), .., R(A+C-2) := R(A)(R(A+1), .., R(A+B-1));
//                     B = 0: arguments up to the stack top; C = 0: keep every result, set top
//   TAILCALL  A B C   return R(A)(R(A+1), .., R(A+B-1))
//   RETURN    A B     return R(A), .., R(A+B-2); B = 0: up to the stack top
//   FORLOOP   A sBx   R(A) += R(A+2); if (step > 0 ? R(A) <= R(A+1) : R(A) >= R(A+1)) pc += sBx
//                     (the loop is entered by computing R(A) := init - step and jumping here;
//                     R(A) is the loop's visible control variable)
//   TFORLOOP  A C     R(A+2), .., R(A+2+C) := R(A)(R(A+1), R(A+2));
//                     if R(A+2) is nil skip the next instruction (a JMP back to the body)
//   TFORPREP  A sBx   if R(A) is a table: R(A+1) := R(A), R(A) := next; then pc += sBx
//   SETLIST   A Bx    R(A)[(Bx & ~31) + i] := R(A+i) for 1 <= i <= (Bx & 31) + 1
//   SETLISTO  A Bx    the same for every value from R(A+1) up to the stack top
//   CLOSE     A       close every upvalue at or above R(A)
//   CLOSURE   A Bx    R(A) := closure of prototype Bx; followed by one pseudo-instruction per
//                     upvalue: MOVE 0 B captures register B, GETUPVAL 0 B captures upvalue B
#pragma once

#include <cstdint>

namespace lua {

using Instruction = uint32_t;

enum OpCode : int {
  OP_MOVE,
  OP_LOADK,
  OP_LOADBOOL,
  OP_LOADNIL,
  OP_GETUPVAL,
  OP_GETGLOBAL,
  OP_GETTABLE,
  OP_SETGLOBAL,
  OP_SETUPVAL,
  OP_SETTABLE,
  OP_NEWTABLE,
  OP_SELF,
  OP_ADD,
  OP_SUB,
  OP_MUL,
  OP_DIV,
  OP_BAND,
  OP_BOR,
  OP_SHL,
  OP_SHR,
  OP_POW,
  OP_UNM,
  OP_NOT,
  OP_CONCAT,
  OP_JMP,
  OP_EQ,
  OP_LT,
  OP_LE,
  OP_TEST,
  OP_CALL,
  OP_TAILCALL,
  OP_RETURN,
  OP_FORLOOP,
  OP_TFORLOOP,
  OP_TFORPREP,
  OP_SETLIST,
  OP_SETLISTO,
  OP_CLOSE,
  OP_CLOSURE,
};
constexpr int NUM_OPCODES = OP_CLOSURE + 1;

constexpr int SIZE_OP = 6;
constexpr int SIZE_A = 8;
constexpr int SIZE_B = 9;
constexpr int SIZE_C = 9;
constexpr int SIZE_BX = SIZE_B + SIZE_C;

constexpr int POS_OP = 0;
constexpr int POS_C = POS_OP + SIZE_OP;
constexpr int POS_B = POS_C + SIZE_C;
constexpr int POS_A = POS_B + SIZE_B;
constexpr int POS_BX = POS_C;

constexpr int MAXARG_A = (1 << SIZE_A) - 1;
constexpr int MAXARG_B = (1 << SIZE_B) - 1;
constexpr int MAXARG_C = (1 << SIZE_C) - 1;
constexpr int MAXARG_BX = (1 << SIZE_BX) - 1;
constexpr int MAXARG_SBX = MAXARG_BX >> 1;

// Registers a function may use; an RK operand at or above it names a constant.
constexpr int MAX_REGISTERS = 250;
// List items a constructor stores per SETLIST.
constexpr int FIELDS_PER_FLUSH = 32;
// Marks an unpatched jump in the compiler's jump lists.
constexpr int NO_JUMP = -1;

inline OpCode get_op(Instruction i) { return static_cast<OpCode>(i & ((1u << SIZE_OP) - 1)); }
inline int arg_a(Instruction i) { return static_cast<int>((i >> POS_A) & MAXARG_A); }
inline int arg_b(Instruction i) { return static_cast<int>((i >> POS_B) & MAXARG_B); }
inline int arg_c(Instruction i) { return static_cast<int>((i >> POS_C) & MAXARG_C); }
inline int arg_bx(Instruction i) { return static_cast<int>((i >> POS_BX) & MAXARG_BX); }
inline int arg_sbx(Instruction i) { return arg_bx(i) - MAXARG_SBX; }

inline bool is_constant(int rk) { return rk >= MAX_REGISTERS; }
inline int rk_constant_index(int rk) { return rk - MAX_REGISTERS; }

inline Instruction make_abc(OpCode op, int a, int b, int c) {
  return static_cast<Instruction>(op) | (static_cast<Instruction>(a) << POS_A) |
         (static_cast<Instruction>(b) << POS_B) | (static_cast<Instruction>(c) << POS_C);
}
inline Instruction make_abx(OpCode op, int a, int bx) {
  return static_cast<Instruction>(op) | (static_cast<Instruction>(a) << POS_A) |
         (static_cast<Instruction>(bx) << POS_BX);
}
inline Instruction make_asbx(OpCode op, int a, int sbx) { return make_abx(op, a, sbx + MAXARG_SBX); }

inline void set_op(Instruction* i, OpCode op) {
  *i = (*i & ~static_cast<Instruction>((1u << SIZE_OP) - 1)) | static_cast<Instruction>(op);
}
inline void set_arg_a(Instruction* i, int a) {
  *i = (*i & ~(static_cast<Instruction>(MAXARG_A) << POS_A)) | (static_cast<Instruction>(a) << POS_A);
}
inline void set_arg_b(Instruction* i, int b) {
  *i = (*i & ~(static_cast<Instruction>(MAXARG_B) << POS_B)) | (static_cast<Instruction>(b) << POS_B);
}
inline void set_arg_c(Instruction* i, int c) {
  *i = (*i & ~(static_cast<Instruction>(MAXARG_C) << POS_C)) | (static_cast<Instruction>(c) << POS_C);
}
inline void set_arg_bx(Instruction* i, int bx) {
  *i = (*i & ~(static_cast<Instruction>(MAXARG_BX) << POS_BX)) | (static_cast<Instruction>(bx) << POS_BX);
}
inline void set_arg_sbx(Instruction* i, int sbx) { set_arg_bx(i, sbx + MAXARG_SBX); }

enum OpMode : uint8_t { MODE_ABC, MODE_ABX, MODE_ASBX };

// How each operand of an instruction is used; the loader's verifier and the compiler read it.
struct OpInfo {
  const char* name;
  OpMode mode;
  bool is_test;  // a test: the next instruction is a jump that it may skip
  bool sets_a;   // writes register A
};
extern const OpInfo opcode_info[NUM_OPCODES];

// The compact byte form of table sizes in NEWTABLE's B: eeeeexxx stands for xxx * 2^eeeee.
// to_fb rounds up, so fb_to_int(int_to_fb(n)) >= n.
int int_to_fb(unsigned int x);
inline int fb_to_int(int x) {
  int e = x >> 3;
  return (x & 7) << (e > 24 ? 24 : e);
}

}  // namespace lua
