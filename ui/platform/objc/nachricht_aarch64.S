// The message trampolines for arm64 (AAPCS64). They find the method in the receiver's
// class cache with x9, x10, x16 and x17, none of which carries an argument, so x0-x8,
// q0-q7 and the stack reach the method as the caller left them. The selector of an entry
// is read with acquire and its method after it: the runtime writes the method first and
// the selector last. A nil receiver answers zero in x0, x1 and d0-d3 (a CGRect comes back
// in d0-d3, so no result in memory is needed on this processor).
// Cache layout (laufzeit_intern.h): +0 mask, +8 owning class, +16 {selector, method}.
// Class layout: +0 isa, +8 cache, +16 the cache's mask, read with acquire before the cache
// (the runtime publishes the cache before its mask).
#if defined(__aarch64__)

        .text

.macro SUCHE suche
        stp     x29, x30, [sp, #-224]!
        .cfi_def_cfa_offset 224
        .cfi_offset x29, -224
        .cfi_offset x30, -216
        mov     x29, sp
        stp     x0, x1, [sp, #16]
        stp     x2, x3, [sp, #32]
        stp     x4, x5, [sp, #48]
        stp     x6, x7, [sp, #64]
        str     x8, [sp, #80]
        stp     q0, q1, [sp, #96]
        stp     q2, q3, [sp, #128]
        stp     q4, q5, [sp, #160]
        stp     q6, q7, [sp, #192]
        mov     x0, x16
        bl      \suche
        mov     x16, x0
        ldp     x0, x1, [sp, #16]
        ldp     x2, x3, [sp, #32]
        ldp     x4, x5, [sp, #48]
        ldp     x6, x7, [sp, #64]
        ldr     x8, [sp, #80]
        ldp     q0, q1, [sp, #96]
        ldp     q2, q3, [sp, #128]
        ldp     q4, q5, [sp, #160]
        ldp     q6, q7, [sp, #192]
        ldp     x29, x30, [sp], #224
        .cfi_def_cfa_offset 0
        .cfi_restore x29
        .cfi_restore x30
        br      x16
.endm

        .globl  ostrel_objc_msgSend
        .type   ostrel_objc_msgSend, %function
        .p2align 4
ostrel_objc_msgSend:
        .cfi_startproc
        cbz     x0, .Lnil
        ldr     x16, [x0]
.Lgemeinsam:
        add     x9, x16, #16
        ldar    x17, [x9]
        ldr     x16, [x16, #8]
        and     x17, x17, x1
1:      add     x9, x16, x17
        add     x9, x9, #16
        ldar    x10, [x9]
        cmp     x10, x1
        b.ne    2f
        ldr     x10, [x9, #8]
        br      x10
2:      cbz     x10, .Lsuche
        add     x17, x17, #16
        ldr     x10, [x16]
        and     x17, x17, x10
        b       1b
.Lsuche:
        SUCHE   ostrel_objc_suche
.Lnil:
        mov     x0, #0
        mov     x1, #0
        movi    d0, #0
        movi    d1, #0
        movi    d2, #0
        movi    d3, #0
        ret
        .cfi_endproc
        .size   ostrel_objc_msgSend, .-ostrel_objc_msgSend

        .globl  ostrel_objc_msgSendSuper
        .type   ostrel_objc_msgSendSuper, %function
        .p2align 4
ostrel_objc_msgSendSuper:
        .cfi_startproc
        ldr     x16, [x0, #8]
        ldr     x0, [x0]
        cbz     x0, .Lnil
        b       .Lgemeinsam
        .cfi_endproc
        .size   ostrel_objc_msgSendSuper, .-ostrel_objc_msgSendSuper

        .globl  ostrel_objc_nullantwort
        .type   ostrel_objc_nullantwort, %function
        .p2align 4
ostrel_objc_nullantwort:
        .cfi_startproc
        mov     x0, #0
        mov     x1, #0
        movi    d0, #0
        movi    d1, #0
        movi    d2, #0
        movi    d3, #0
        ret
        .cfi_endproc
        .size   ostrel_objc_nullantwort, .-ostrel_objc_nullantwort

        .globl  ostrel_objc_nullantwort_stret
        .type   ostrel_objc_nullantwort_stret, %function
ostrel_objc_nullantwort_stret:
        .cfi_startproc
        b       ostrel_objc_nullantwort
        .cfi_endproc
        .size   ostrel_objc_nullantwort_stret, .-ostrel_objc_nullantwort_stret

#endif
        .section .note.GNU-stack,"",%progbits
