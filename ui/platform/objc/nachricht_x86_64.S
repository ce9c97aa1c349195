// The message trampolines for x86-64 (System V). They find the method in the receiver's
// class cache with the three scratch registers r10, r11 and nothing else, so every
// argument register (rax's vector count included) and the stack reach the method as the
// caller left them; a miss saves the argument registers around the runtime's search.
// Cache layout (laufzeit_intern.h): +0 mask ((capacity - 1) << 4), +8 owning class,
// +16 entries of {selector, method}. Class layout: +0 isa, +8 cache, +16 the cache's mask,
// loaded before the cache (x86 keeps loads in order; the runtime publishes the cache
// before its mask), so the first probe never indexes past the cache it reads.
#if defined(__x86_64__)

        .text

// Saves rdi rsi rdx rcx r8 r9 rax and xmm0-7, calls \suche(cache = r10, sel = \sel),
// restores them and jumps to the method it returned.
.macro SUCHE suche, sel
        pushq   %rbp
        .cfi_adjust_cfa_offset 8
        .cfi_rel_offset %rbp, 0
        movq    %rsp, %rbp
        .cfi_def_cfa_register %rbp
        subq    $0xC0, %rsp
        movq    %rdi, 0x00(%rsp)
        movq    %rsi, 0x08(%rsp)
        movq    %rdx, 0x10(%rsp)
        movq    %rcx, 0x18(%rsp)
        movq    %r8,  0x20(%rsp)
        movq    %r9,  0x28(%rsp)
        movq    %rax, 0x30(%rsp)
        movdqu  %xmm0, 0x40(%rsp)
        movdqu  %xmm1, 0x50(%rsp)
        movdqu  %xmm2, 0x60(%rsp)
        movdqu  %xmm3, 0x70(%rsp)
        movdqu  %xmm4, 0x80(%rsp)
        movdqu  %xmm5, 0x90(%rsp)
        movdqu  %xmm6, 0xA0(%rsp)
        movdqu  %xmm7, 0xB0(%rsp)
        movq    \sel, %rsi
        movq    %r10, %rdi
        call    \suche@PLT
        movq    %rax, %r11
        movq    0x00(%rsp), %rdi
        movq    0x08(%rsp), %rsi
        movq    0x10(%rsp), %rdx
        movq    0x18(%rsp), %rcx
        movq    0x20(%rsp), %r8
        movq    0x28(%rsp), %r9
        movq    0x30(%rsp), %rax
        movdqu  0x40(%rsp), %xmm0
        movdqu  0x50(%rsp), %xmm1
        movdqu  0x60(%rsp), %xmm2
        movdqu  0x70(%rsp), %xmm3
        movdqu  0x80(%rsp), %xmm4
        movdqu  0x90(%rsp), %xmm5
        movdqu  0xA0(%rsp), %xmm6
        movdqu  0xB0(%rsp), %xmm7
        movq    %rbp, %rsp
        popq    %rbp
        .cfi_def_cfa %rsp, 8
        .cfi_same_value %rbp
        jmpq    *%r11
.endm

// Probes the cache of the class in r10 for the selector in \sel; a hit jumps to the
// method. Leaves the cache in r10 for the search.
.macro PROBE sel, verfehlt
        movq    16(%r10), %r11
        andq    \sel, %r11
        movq    8(%r10), %r10
1:      cmpq    \sel, 16(%r10,%r11)
        jne     2f
        jmpq    *24(%r10,%r11)
2:      cmpq    $0, 16(%r10,%r11)
        je      \verfehlt
        addq    $16, %r11
        andq    (%r10), %r11
        jmp     1b
.endm

        .globl  ostrel_objc_msgSend
        .type   ostrel_objc_msgSend, @function
        .p2align 4
ostrel_objc_msgSend:
        .cfi_startproc
        testq   %rdi, %rdi
        je      .Lnil
        movq    (%rdi), %r10
.Lgemeinsam:
        PROBE   %rsi, .Lsuche
.Lsuche:
        SUCHE   ostrel_objc_suche, %rsi
.Lnil:
        xorl    %eax, %eax
        xorl    %edx, %edx
        pxor    %xmm0, %xmm0
        pxor    %xmm1, %xmm1
        ret
        .cfi_endproc
        .size   ostrel_objc_msgSend, .-ostrel_objc_msgSend

// rdi points at {receiver, class where the search starts}.
        .globl  ostrel_objc_msgSendSuper
        .type   ostrel_objc_msgSendSuper, @function
        .p2align 4
ostrel_objc_msgSendSuper:
        .cfi_startproc
        movq    8(%rdi), %r10
        movq    (%rdi), %rdi
        testq   %rdi, %rdi
        je      .Lnil
        jmp     .Lgemeinsam
        .cfi_endproc
        .size   ostrel_objc_msgSendSuper, .-ostrel_objc_msgSendSuper

// rdi is the result's memory, rsi the receiver, rdx the selector. A nil receiver leaves
// the memory as the caller initialised it and returns its address, as the ABI asks.
        .globl  ostrel_objc_msgSend_stret
        .type   ostrel_objc_msgSend_stret, @function
        .p2align 4
ostrel_objc_msgSend_stret:
        .cfi_startproc
        testq   %rsi, %rsi
        je      .Lnil_stret
        movq    (%rsi), %r10
        PROBE   %rdx, .Lsuche_stret
.Lsuche_stret:
        SUCHE   ostrel_objc_suche_stret, %rdx
.Lnil_stret:
        movq    %rdi, %rax
        ret
        .cfi_endproc
        .size   ostrel_objc_msgSend_stret, .-ostrel_objc_msgSend_stret

// The answer to an unknown selector: every result register zero.
        .globl  ostrel_objc_nullantwort
        .type   ostrel_objc_nullantwort, @function
        .p2align 4
ostrel_objc_nullantwort:
        .cfi_startproc
        xorl    %eax, %eax
        xorl    %edx, %edx
        pxor    %xmm0, %xmm0
        pxor    %xmm1, %xmm1
        ret
        .cfi_endproc
        .size   ostrel_objc_nullantwort, .-ostrel_objc_nullantwort

        .globl  ostrel_objc_nullantwort_stret
        .type   ostrel_objc_nullantwort_stret, @function
        .p2align 4
ostrel_objc_nullantwort_stret:
        .cfi_startproc
        movq    %rdi, %rax
        ret
        .cfi_endproc
        .size   ostrel_objc_nullantwort_stret, .-ostrel_objc_nullantwort_stret

#endif
        .section .note.GNU-stack,"",@progbits
